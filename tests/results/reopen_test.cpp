// Listing, reopening and deleting saved results: what each user may see, the
// run tables rebuilt from a file exactly as saved, bad and fuzzed files that
// must change nothing, and deletes that must not lose a row or a file.
#include "results/resultfile.h"
#include "results/savedresults.h"
#include "run.h"
#include "startup/state.h"
#include "support/fixture.h"

#include <QRegularExpression>

#include <filesystem>
#include <random>

#include <sys/stat.h>

using namespace results;
using namespace results_test;
namespace fs = std::filesystem;

namespace {

// Fixture for the list, reopen and delete tests. cand01 is an ordinary viewer and admin the
// administrator; the helpers turn a 1-based list position into a result through Listed.
class ReopenTest : public pemu_test::ProgramTest {
protected:
    // A saved run of every type, with options of "S" and "M" questions on both
    // sides of a drag-and-drop question.
    SaveOutcome saveRun(const QString& user, QTime time = QTime(14, 5, 33)) {
        gcnExam->Execute("DELETE * from QuestIds");
        gcnExam->Execute("DELETE * from AnsIds");
        const long long s = Pick(*gcnExam, "S"), d = Pick(*gcnExam, "D"), m = Pick(*gcnExam, "M"),
                        sim = Pick(*gcnExam, "SIM");
        // The order puts the drag-and-drop question between the "S" and "M" ones, so their option
        // rows lie on both sides of it.
        for (long long q : {s, d, m, sim}) AddToRun(*gcnExam, q);
        // Only the "S" question is answered right; the other three are answered wrong.
        Answer(*gcnExam, s, true);
        Answer(*gcnExam, d, false);
        Answer(*gcnExam, m, false);
        Answer(*gcnExam, sim, false);
        // Moving AnsRand to Index + 1 for this question's rows makes each row's two columns
        // differ. A reopen that mixed them up would then fail the snapshot comparison.
        gcnExam->Execute("UPDATE DragNDrop SET AnsRand = Index + 1 where QId = ?", {d});
        // A save by "norvi" gets its own candidate name so those rows can be told apart. Every
        // other user is saved as "Cand " plus the user name.
        SaveRequest r = results_test::FailedRunRequest(user == "norvi" ? "Norvi Lookalike" : "Cand " + user, user,
                                                       "Exam of " + user, QDate(2026, 12, 7), time);
        // These figures are saved as given, and a reopen must return them unchanged.
        r.scoreObt = 500;
        r.passScore = 800;
        r.percentage = 50;
        return SaveResult(*gcnExam, folder(), r);
    }
    // A different run in the tables, so a reopen has something to replace.
    void otherRun() {
        gcnExam->Execute("DELETE * from QuestIds");
        gcnExam->Execute("DELETE * from AnsIds");
        gcnExam->Execute("DELETE * from AnsSelected");
        const long long q = Pick(*gcnExam, "S", 9);
        AddToRun(*gcnExam, q);
        Answer(*gcnExam, q, true);
        // Fixed values on every drag-and-drop and simulator row differ from those of the saved
        // run. A reopen that failed to rebuild these tables would therefore show up in the
        // snapshot.
        gcnExam->Execute("UPDATE DragNDrop SET AnsSel = 1, AnsRand = 2");
        gcnExam->Execute("UPDATE SimCommands SET CmdTyped = 1");
    }
    // A result's file is its key plus ".erf", inside the "results" subfolder.
    fs::path file(const QString& key) const { return folder() / "results" / (key.toStdString() + ".erf"); }
    ReopenOutcome reopen(const Viewer& v, int row) { return ReopenResult(*gcnExam, folder(), v, Listed(*gcnExam, v, row)); }
    // Positions are counted in the administrator's list, which covers every user's rows. A
    // position past the end gives a default ResultId.
    ResultId listed(int row) { return Listed(*gcnExam, admin, row).value_or(ResultId{}); }
    // Counts the rows of every user.
    long long rows() { return gcnExam->Scalar("SELECT count(*) FROM ResultsBrief").toInt(); }

    const Viewer cand01{"cand01", false};
    const Viewer admin{"norvi", true};
};

}  // namespace

TEST_F(ReopenTest, SaveThenReopenRestoresEveryRunTable) {
    const SaveOutcome saved = saveRun("cand01");
    ASSERT_TRUE(saved.saved);
    const Tables before = Snapshot(*gcnExam);
    otherRun();
    // Proving that otherRun changed the tables keeps the later equality check from passing without
    // a restore.
    ASSERT_FALSE(Snapshot(*gcnExam) == before);

    const ReopenOutcome o = reopen(cand01, 1);
    ASSERT_TRUE(o.ok) << o.message.text.toStdString();
    EXPECT_EQ(Snapshot(*gcnExam), before);
    // The drag-and-drop rows count in the option numbering, so the "M"
    // options after it keep their order but leave a gap.
    plat::Recordset ids = gcnExam->OpenRecordset("SELECT Index FROM AnsIds ORDER BY Index");
    // Counts each place where an option's Index is not one more than the one before. With prev
    // starting at 0, a first Index other than 1 would also count as a gap.
    long long prev = 0, gaps = 0;
    for (; !ids.Eof(); ids.MoveNext()) {
        gaps += ids.Fields(0).toInt() != prev + 1;
        prev = ids.Fields(0).toInt();
    }
    EXPECT_EQ(gaps, 1);

    EXPECT_EQ(o.result.fileName, saved.key);
    EXPECT_EQ(o.result.candName, "Cand cand01");
    EXPECT_EQ(o.result.examName, "Exam of cand01");
    EXPECT_EQ(o.result.date, QDate(2026, 12, 7));
    EXPECT_EQ(o.result.time, QTime(14, 5, 33));
    EXPECT_EQ(o.result.figures.scoreObt, 500);
    EXPECT_EQ(o.result.figures.passScore, 800);
    EXPECT_EQ(o.result.figures.maxScore, 1000);
    EXPECT_EQ(o.result.figures.percentage, 50);
    EXPECT_EQ(o.result.figures.result, "Fail");

    // The reopened candidate replaces the signed-in one until the list closes.
    gstrCandName = "Signed In";
    ApplyToState(o.result);
    EXPECT_EQ(gstrCandName, "Cand cand01");
    EXPECT_TRUE(gblnFromResults);
    EXPECT_EQ(gvarExamDate.toDate(), QDate(2026, 12, 7));
    // For an ordinary viewer the name comes from the User row with that user name. The
    // administrator gets "Norvi" without any User row.
    gcnExam->Execute("INSERT INTO User (Uname,Name) VALUES ('cand01','Ann Candidate')");
    EXPECT_EQ(SignedInCandidateName(*gcnExam, cand01), "Ann Candidate");
    EXPECT_EQ(SignedInCandidateName(*gcnExam, admin), "Norvi");
}

TEST_F(ReopenTest, EachUserSeesAndOpensOnlyTheirOwnResultsAndTheAdministratorAll) {
    // cand01 saves 12 results, and "norvi" saves one when i is 0 and one when i is 6, so the table
    // holds 14 rows.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(saveRun("cand01", QTime(9, i, 7)).saved);
        if (i % 6 == 0) {
            ASSERT_TRUE(saveRun("norvi", QTime(10, i, 0)).saved);  // a candidate who chose that name
        }
    }
    const std::vector<SavedResult> own = ListResults(*gcnExam, cand01);
    ASSERT_EQ(own.size(), 12u);
    // GridRows adds two to the number of results: 12 gives 14, 8 gives 10 and 9 gives 11.
    EXPECT_EQ(GridRows(own.size()), 14);
    EXPECT_EQ(GridRows(8), 10);
    EXPECT_EQ(GridRows(9), 11);
    // The administrator lists all 14 rows. A non-administrator named "norvi" lists only its own 2.
    // The administrator flag lists all 14 whatever the letter case of the name.
    EXPECT_EQ(ListResults(*gcnExam, admin).size(), 14u);
    const std::vector<SavedResult> lookalike = ListResults(*gcnExam, {"norvi", false});
    ASSERT_EQ(lookalike.size(), 2u) << "the name \"norvi\" alone manages nothing";
    EXPECT_EQ(ListResults(*gcnExam, {"NORVI", true}).size(), 14u);

    // own[5] is the sixth save, made at 9:05:07. The time shows without leading zeros, and the
    // date as day, short month and year.
    const std::array<QString, 7> cells = ListCells(own[5]);
    EXPECT_EQ(cells[0], "Cand cand01");
    EXPECT_EQ(cells[1], "Exam of cand01");
    EXPECT_EQ(cells[2], "7 Dec 2026");
    EXPECT_EQ(cells[3], "9:5:7");
    EXPECT_EQ(cells[4], "500");
    EXPECT_EQ(cells[5], "50");
    EXPECT_EQ(cells[6], "Fail");

    // Position k is the k-th of the viewer's own list, not of the table.
    ReopenOutcome o = reopen({"norvi", false}, 2);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.result.fileName, lookalike[1].fileName);
    o = reopen(cand01, 12);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.result.fileName, own[11].fileName);
    // Reopening by id rather than by position: cand01 asking for another user's result is refused
    // with `gone` set, as if the result did not exist.
    o = ReopenResult(*gcnExam, folder(), cand01, lookalike[1].id());
    EXPECT_TRUE(!o.ok && o.gone) << "a result of another user was opened";
    // Position 13 is past cand01's 12 results, so the reopen fails with an informational message.
    o = reopen(cand01, 13);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.text, "No Results Found");
    EXPECT_EQ(o.message.icon, Icon::Information);
    EXPECT_EQ(o.message.title, "Results");
}

TEST_F(ReopenTest, ABadFileIsNamedWithItsLineAndChangesNothing) {
    const SaveOutcome saved = saveRun("cand01");
    ASSERT_TRUE(saved.saved);
    otherRun();
    const Tables before = Snapshot(*gcnExam);
    const fs::path f = file(saved.key);
    const std::string good = ReadFile(f.string());

    // Each case pairs a file's text with the 1-based line that its error message must name.
    struct Case {
        std::string text;
        int line;
    };
    // The cases are: a line without a colon; a value one past the 64-bit maximum; a qid that is
    // not a number; a blank line that still counts in the line numbers; and a bad line after the
    // good file. That last line's number is the good file's newline count plus one.
    const std::vector<Case> cases = {
        {"qid : 5\r\nqtype : S\r\nansid 12\r\n", 3},
        {"qid : 5\r\nqtype : S\r\nansid : 9223372036854775808\r\n", 3},
        {"qid : abc\r\n", 1},
        {"qtype : S\r\n\r\nansid : 3\r\nqid : 5\r\n", 3},
        {good + "selansid : -\r\n", static_cast<int>(std::count(good.begin(), good.end(), '\n')) + 1},
    };
    // Each case is written over the saved file. It must fail with a critical message naming the
    // file's path and its line, and leave the tables as otherRun left them.
    for (const Case& c : cases) {
        WriteFile(f.string(), c.text);
        const ReopenOutcome o = reopen(cand01, 1);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_EQ(o.message.icon, Icon::Critical);
        EXPECT_TRUE(o.message.text.contains(QString::fromStdString(f.string()))) << o.message.text.toStdString();
        EXPECT_TRUE(o.message.text.contains("line " + QString::number(c.line) + ":"))
            << o.message.text.toStdString();
        EXPECT_EQ(Snapshot(*gcnExam), before) << c.text;
    }

    // With no file at all, the message mentions "missing" and the tables still stay as they were.
    fs::remove(f);
    ReopenOutcome o = reopen(cand01, 1);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.message.text.contains("missing")) << o.message.text.toStdString();
    EXPECT_EQ(Snapshot(*gcnExam), before);

    // Unknown and blank lines, and keys in other letter case, are skipped.
    WriteFile(f.string(), good);
    // Reopening the untouched file gives the reference snapshot fromGood.
    ASSERT_TRUE(reopen(cand01, 1).ok);
    const Tables fromGood = Snapshot(*gcnExam);
    otherRun();
    // Adds a "#" line, blank lines, "QID" in capitals, a line of spaces and an unknown key. The
    // reopen must still produce exactly fromGood, so none of these adds a row.
    WriteFile(f.string(), "# notes\n\n" + good + "QID : 9\r\n   \r\nremark: x\r\n");
    ASSERT_TRUE(reopen(cand01, 1).ok);
    EXPECT_EQ(Snapshot(*gcnExam), fromGood);
}

TEST_F(ReopenTest, AFileNameOutsideTheResultsFolderIsNeitherOpenedNorDeleted) {
    // The row's FileName "../outside" points one level above the results folder, at a readable
    // file put there.
    WriteFile((folder() / "outside.erf").string(), "qid : 1\r\nqtype : S\r\n");
    gcnExam->Execute("INSERT INTO ResultsBrief (Index,UserName,FileName,Score,PassScore,MaxScore,Percentage) "
                     "VALUES (1,'cand01','../outside',0,0,0,0)");
    otherRun();
    const Tables before = Snapshot(*gcnExam);
    const ReopenOutcome o = reopen(cand01, 1);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.icon, Icon::Critical);
    EXPECT_EQ(Snapshot(*gcnExam), before);

    // Deleting the administrator's row 1 is refused as well: both the outside file and the row
    // remain.
    const DeleteOutcome d = DeleteResult(*gcnExam, folder(), listed(1));
    EXPECT_FALSE(d.deleted);
    EXPECT_EQ(d.message.icon, Icon::Critical);
    EXPECT_TRUE(fs::exists(folder() / "outside.erf"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(ReopenTest, FuzzedFilesRestoreWholeOrNotAtAll) {
    const SaveOutcome saved = saveRun("cand01");
    ASSERT_TRUE(saved.saved);
    const fs::path f = file(saved.key);
    const std::string good = ReadFile(f.string());
    // A fixed seed makes every run of the test produce the same 200 texts.
    std::mt19937 rng(20261207);
    // Returns an index drawn evenly from 0 to n - 1. The !text.empty() check keeps n above zero
    // when it is called with text.size().
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    static const std::string kBits[] = {":", "\r\n", "\n", "qid", "ansid", "anssel : ", "-", "99999", " ", "\0",
                                        "\xff", "qtype : D", "selansid : 1"};
    int failed = 0, restored = 0;
    for (int i = 0; i < 200; ++i) {
        std::string text = good;
        // Makes one to four edits. Each edit overwrites one byte, inserts a piece from kBits,
        // erases 1 to 12 bytes, or cuts the text at the chosen point.
        for (int k = 0, n = 1 + static_cast<int>(pick(4)); k < n && !text.empty(); ++k) {
            const size_t at = pick(text.size());
            switch (pick(4)) {
            case 0: text[at] = static_cast<char>(pick(256)); break;
            case 1: text.insert(at, kBits[pick(std::size(kBits))]); break;
            case 2: text.erase(at, 1 + pick(12)); break;
            case 3: text.resize(at); break;
            }
        }
        WriteFile(f.string(), text);
        // otherRun before each attempt means a restore has to change the tables, and a failed
        // reopen can be checked against the snapshot.
        otherRun();
        const Tables before = Snapshot(*gcnExam);
        const ReopenOutcome o = reopen(cand01, 1);
        if (!o.ok) {
            ++failed;
            // A failed reopen must leave every table as it was: no partial restore.
            EXPECT_EQ(Snapshot(*gcnExam), before) << "a failed reopen changed the tables:\n" << text;
            continue;
        }
        ++restored;
        // Whole: one run question for every "qid" line of the file.
        size_t qidLines = 0;
        const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        for (QString l : all.split(QRegularExpression("\r\n|\r|\n"))) {
            while (l.startsWith(u' ')) l.remove(0, 1);
            qidLines += l.startsWith(QStringLiteral("qid"));
        }
        EXPECT_EQ(Snapshot(*gcnExam).questIds.size(), qidLines) << text;
    }
    // Each outcome must occur more than 10 times in 200, so the edits neither always spoil the
    // file nor always spare it.
    EXPECT_GT(failed, 10);
    EXPECT_GT(restored, 10);
}

TEST_F(ReopenTest, DeletingKeepsNoFileWithoutItsRowNorLosesARowToAMissingFile) {
    std::vector<QString> keys;
    for (int i = 0; i < 4; ++i) {
        const SaveOutcome o = saveRun("cand01", QTime(8, i, 0));
        ASSERT_TRUE(o.saved);
        keys.push_back(o.key);
    }
    // The confirmation asked before a delete is a yes/no question with no icon.
    const Message q = DeleteQuestion();
    EXPECT_EQ(q.text, "Do You Want to Delete the Selected Result");
    EXPECT_EQ(q.title, "Resuts");
    EXPECT_EQ(q.icon, Icon::None);
    EXPECT_TRUE(q.yesNo);

    // An ordinary delete: row 2 and its file go, the others stay in order.
    DeleteOutcome d = DeleteResult(*gcnExam, folder(), listed(2));
    EXPECT_TRUE(d.deleted);
    EXPECT_FALSE(fs::exists(file(keys[1])));
    std::vector<SavedResult> left = ListResults(*gcnExam, admin);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[1].fileName, keys[2]);

    // A missing file does not keep the row.
    fs::remove(file(keys[0]));
    // keys[0]'s file is already gone. The delete still succeeds and drops its row, leaving 2.
    d = DeleteResult(*gcnExam, folder(), listed(1));
    EXPECT_TRUE(d.deleted) << d.message.text.toStdString();
    EXPECT_EQ(rows(), 2);

    // A file that cannot be removed keeps its row, and says so.
    fs::remove(file(keys[2]));
    // A non-empty directory now stands at the file's path. Removing it as a file fails, so the
    // delete reports the path and keeps the row.
    fs::create_directories(file(keys[2]) / "inside");
    d = DeleteResult(*gcnExam, folder(), listed(1));
    EXPECT_FALSE(d.deleted);
    EXPECT_EQ(d.message.icon, Icon::Critical);
    EXPECT_TRUE(d.message.text.contains(QString::fromStdString(file(keys[2]).string())));
    EXPECT_EQ(rows(), 2);

    // A failing row delete puts the file back.
    gcnExam->ExecScript(
        "CREATE TRIGGER keep BEFORE DELETE ON ResultsBrief BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    // The trigger aborts every row delete. Position 2 is keys[3]'s row, and its file must still
    // exist afterwards.
    d = DeleteResult(*gcnExam, folder(), listed(2));
    EXPECT_FALSE(d.deleted);
    EXPECT_TRUE(fs::exists(file(keys[3])));
    EXPECT_EQ(rows(), 2);
}

// A pipe in a result file's place would block a reader for good, and a link to
// an endless device would fill the memory: neither is opened.
TEST_F(ReopenTest, APipeADeviceOrAHugeFileInPlaceOfAResultIsRefusedAtOnce) {
    const SaveOutcome saved = saveRun("cand01");
    ASSERT_TRUE(saved.saved);
    otherRun();
    const Tables before = Snapshot(*gcnExam);
    const fs::path f = file(saved.key);
    // Runs a reopen and requires a critical message containing the path and the given phrase, with
    // the tables unchanged.
    auto refused = [&](const char* what, const char* says) {
        const ReopenOutcome o = reopen(cand01, 1);
        EXPECT_FALSE(o.ok) << what;
        EXPECT_EQ(o.message.icon, Icon::Critical) << what;
        EXPECT_TRUE(o.message.text.contains(QString::fromStdString(f.string()))) << o.message.text.toStdString();
        EXPECT_TRUE(o.message.text.contains(says)) << o.message.text.toStdString();
        EXPECT_EQ(Snapshot(*gcnExam), before) << what;
    };

    fs::remove(f);
    // mkfifo returns 0 once a named pipe stands at the result's path.
    ASSERT_EQ(mkfifo(f.c_str(), 0644), 0);
    refused("a pipe", "not a plain file");
    fs::remove(f);
    // The path is now a link whose target is a device.
    fs::create_symlink("/dev/zero", f);
    refused("a link to a device", "not a plain file");
    fs::remove(f);
    // Larger than any run writes (sparse: it takes no room on the disk).
    WriteFile(f.string(), "qid : 1\r\nqtype : S\r\n");
    // 64 MiB plus one byte is refused, and exactly 64 MiB is accepted next, so the size bound
    // includes its limit.
    fs::resize_file(f, (std::uintmax_t(64) << 20) + 1);
    refused("a huge file", "larger than any saved result");
    fs::resize_file(f, std::uintmax_t(64) << 20);
    EXPECT_TRUE(reopen(cand01, 1).ok) << "a file just within the bound is read";
}

// Two rows may name one file (a file name compares without letter case): the
// file stays while either row does.
TEST_F(ReopenTest, DeleteKeepsAFileAnotherRowStillNames) {
    const SaveOutcome saved = saveRun("cand01");
    ASSERT_TRUE(saved.saved);
    // Adds a row naming the file in capitals and one naming it exactly, each at one past the
    // highest Index, so three rows name one file.
    for (const QString& name : {saved.key.toUpper(), saved.key})
        gcnExam->Execute("INSERT INTO ResultsBrief (Index,CandidateName,UserName,ExamName,Score,PassScore,MaxScore,"
                         "Percentage,Result,FileName) SELECT max(Index) + 1,'Copy','cand01','Exam',1,2,3,4,'Fail',? "
                         "FROM ResultsBrief",
                         {name.toStdString()});
    ASSERT_EQ(rows(), 3);
    // Twice deletes position 1. After each delete the file must remain, because a row still names
    // it, and the last listed row must still reopen.
    for (int n = 3; n > 1; --n) {
        const DeleteOutcome d = DeleteResult(*gcnExam, folder(), listed(1));
        EXPECT_TRUE(d.deleted);
        EXPECT_EQ(rows(), n - 1);
        EXPECT_TRUE(fs::exists(file(saved.key))) << "a row still names the file";
        EXPECT_TRUE(reopen(cand01, static_cast<int>(rows())).ok);
    }
    // The third delete removes the last row naming the file, and the file with it, leaving the
    // results folder empty.
    EXPECT_TRUE(DeleteResult(*gcnExam, folder(), listed(1)).deleted);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(fs::exists(file(saved.key))) << "the last row takes its file along";
    EXPECT_TRUE(fs::is_empty(folder() / "results"));
}
