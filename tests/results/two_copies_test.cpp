// Two copies of the program at work on one program folder: while one saves or
// deletes again and again, the other starts (putting the folder straight),
// saves and deletes. Neither may take the other's save or delete in flight for
// a dead one: every result reported saved keeps its whole file until it is
// reported deleted, every delete reported done stays done, and no result file
// is left that no row names.
#include "driver.h"
#include "results/resultfolder.h"
#include "results/savedresults.h"
#include "run.h"
#include "startup/state.h"
#include "support/fixture.h"

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string_view>

using namespace results;
using namespace results_test;
namespace fs = std::filesystem;

namespace {

class TwoCopiesTest : public pemu_test::ProgramTest {
protected:
    // Runs two drivers at once, each with its own log.
    void together(const std::vector<std::string>& a, const std::vector<std::string>& b) {
        const pid_t first = StartDriver(folder(), withLog(a), {});
        const pid_t second = StartDriver(folder(), withLog(b), {});
        EXPECT_EQ(WaitFor(first).status, 0);
        EXPECT_EQ(WaitFor(second).status, 0);
    }

    std::vector<std::string> withLog(std::vector<std::string> args) {
        args.push_back((folder() / ("copy" + std::to_string(++logs) + ".log")).string());
        return args;
    }

    // Every key's saves less its deletes, from every log; the failures.
    std::map<std::string, int> tally(std::vector<std::string>& failures) const {
        std::map<std::string, int> net;
        for (int i = 1; i <= logs; ++i) {
            std::ifstream in(folder() / ("copy" + std::to_string(i) + ".log"));
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("saved ", 0) == 0) ++net[line.substr(6)];
                else if (line.rfind("deleted ", 0) == 0) --net[line.substr(8)];
                else failures.push_back(line);
            }
        }
        return net;
    }

    int logs = 0;
};

}  // namespace

TEST_F(TwoCopiesTest, NeitherCopyUndoesTheOthersSavesOrDeletes) {
    for (long long q : {Pick(*gcnExam, "S"), Pick(*gcnExam, "D"), Pick(*gcnExam, "SIM")}) {
        AddToRun(*gcnExam, q);
        Answer(*gcnExam, q, true);
    }
    fs::create_directories(ResultsFolder(folder()));
    // One copy saves while the other starts again and again; both save under
    // one login name, so that their keys clash; one deletes while the other
    // starts and saves.
    together({"saves", "100", "ann"}, {"starts", "50", "bob"});
    together({"saves", "100", "cat"}, {"saves", "100", "cat"});
    together({"deletes", "100", "ann"}, {"starts", "50", "dan"});

    std::vector<std::string> failures;
    const std::map<std::string, int> net = tally(failures);
    // A copy kept waiting past the database's limit says so and changes
    // nothing; that must stay the exception.
    for (const std::string& f : failures)
        EXPECT_NE(f.find("is locked by another program"), std::string::npos) << f;
    EXPECT_LT(failures.size(), 25u);
    ASSERT_GT(net.size(), 200u);

    const fs::path results = ResultsFolder(folder());
    for (const auto& [key, n] : net) {
        const bool row = gcnExam->Scalar("SELECT count(*) FROM ResultsBrief where FileName = ?", {key}).toInt() > 0;
        EXPECT_TRUE(n == 0 || n == 1) << key << " saved less deleted: " << n;
        EXPECT_EQ(row, n == 1) << key << (n == 1 ? " was saved and is not listed" : " was deleted and is listed");
        EXPECT_EQ(fs::exists(results / (key + kResultEnding)), n == 1)
            << key << (n == 1 ? " was saved and has no file" : " was deleted and its file came back");
    }
    for (const auto& e : fs::directory_iterator(results)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".erf."), std::string::npos) << name << " was left behind";
        if (name.size() > 4 && name.compare(name.size() - 4, 4, kResultEnding) == 0) {
            EXPECT_EQ(net.count(name.substr(0, name.size() - 4)) ? net.at(name.substr(0, name.size() - 4)) : 0, 1)
                << name << " is no listed result's";
        }
    }
    const Viewer admin{"norvi", true};
    const std::vector<SavedResult> list = ListResults(*gcnExam, admin);
    for (size_t i = 0; i < list.size(); ++i) {
        const ReopenOutcome o = ReopenResult(*gcnExam, folder(), admin, list[i].id());
        EXPECT_TRUE(o.ok) << list[i].fileName.toStdString() << ": " << o.message.text.toStdString();
    }
}

// The other copy takes the write lock the moment this copy has read its run
// for a save, while its own save is half-done (its file stands under its first
// name). This save waits for the lock before it looks at the folder: when it
// first waits, the other's file is as it was; once the other copy dies, its
// leftover goes and this save gets through.
TEST_F(TwoCopiesTest, ASaveLooksAtTheFolderOnlyOnceItHoldsTheLock) {
    AddToRun(*gcnExam, Pick(*gcnExam, "S"));
    const fs::path othersPart = ResultsFolder(folder()) / "kim_12726_1405.erf.part";
    fs::create_directories(othersPart.parent_path());
    WriteFile(othersPart.string(), "qid : ");
    plat::Database other = plat::Database::Open(dbFile());
    struct Steps {
        plat::Database& other;
        const fs::path& part;
        bool runRead = false, otherHolds = false, waited = false, partStoodAtWait = false;
    } steps{other, othersPart};

    sqlite3* db = gcnExam->handle();
    // Statements as this copy starts them: the first after the run's read
    // commits lets the other copy in.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* c, void* stmt, void*) -> int {
            auto& s = *static_cast<Steps*>(c);
            if (s.runRead && !s.waited && !s.otherHolds) {
                s.other.BeginTrans();
                s.otherHolds = true;
            }
            if (std::string_view(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))) == "COMMIT") s.runRead = true;
            return 0;
        },
        &steps);
    // This copy waiting for the lock: the other copy dies.
    sqlite3_busy_handler(
        db,
        [](void* c, int) -> int {
            auto& s = *static_cast<Steps*>(c);
            s.waited = true;
            s.partStoodAtWait = fs::exists(s.part);
            s.other.Rollback();
            s.otherHolds = false;
            return 1;
        },
        &steps);
    const SaveOutcome o =
        SaveResult(*gcnExam, folder(), FailedRunRequest("Ann", "cand01", "Exam", QDate(2026, 12, 7), QTime(9, 0)));
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    sqlite3_busy_timeout(db, plat::Database::kBusyTimeoutMs);

    ASSERT_TRUE(steps.waited) << "the other copy never held the lock";
    EXPECT_TRUE(steps.partStoodAtWait) << "the save put the folder straight before it held the lock";
    EXPECT_TRUE(o.saved) << o.message.text.toStdString();
    EXPECT_FALSE(fs::exists(othersPart)) << "the dead copy's leftover stayed";
}
