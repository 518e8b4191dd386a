// Saved results of a bank numbered beyond 32,767 and of runs longer than
// 32,767 questions: written, listed and rebuilt with every number as it was.
#include "results/resultfile.h"
#include "results/savedresults.h"
#include "run.h"
#include "startup/state.h"
#include "support/fixture.h"
#include "support/largebank.h"

#include <string>

using namespace results;
using namespace results_test;

namespace {

class LargeResultTest : public pemu_test::ProgramTest {
protected:
    // Opens the result at 1-based position `row` of the list seen by the ordinary viewer "cand01".
    // Listed turns that position into the result's id before ReopenResult reads the file.
    ReopenOutcome reopen(int row) {
        const Viewer viewer{"cand01", false};
        return ReopenResult(*gcnExam, folder(), viewer, Listed(*gcnExam, viewer, row));
    }
    // Empties every run table and zeroes the drag-and-drop and simulator columns. A successful
    // reopen must then rebuild all of them, with no earlier value left standing to pass the
    // snapshot check.
    void emptyRun() {
        for (const char* sql : {"DELETE * from QuestIds", "DELETE * from AnsIds", "DELETE * from AnsSelected",
                                "UPDATE DragNDrop SET AnsRand = 0, AnsSel = 0", "UPDATE SimCommands SET CmdTyped = 0"})
            gcnExam->Execute(sql);
    }
};

}  // namespace

TEST_F(LargeResultTest, IdsBeyond32767AreSavedAndReopenedAsTheyWere) {
    largebank::ReplaceBank(*gcnExam, {20, 40001, 40001, 50001, 60001});
    // Another user's row already holds Index 40000, so the new saved row is expected at 40001,
    // which is past 32,767.
    gcnExam->Execute("INSERT INTO ResultsBrief (Index,UserName,FileName,Score,PassScore,MaxScore,Percentage) "
                     "VALUES (40000,'other','other_1226_1000',0,0,0,0)");
    plat::Recordset qs = gcnExam->OpenRecordset("SELECT QId FROM Questions ORDER BY QId");
    bool right = true;
    // Answers alternate right and wrong, one question to the next, so the saved file holds both
    // kinds of answer.
    for (; !qs.Eof(); qs.MoveNext(), right = !right) {
        AddToRun(*gcnExam, qs.Fields(0).toInt());
        Answer(*gcnExam, qs.Fields(0).toInt(), right);
    }
    // Together these give every drag-and-drop row an AnsRand unlike its own Index: Index 4 gets 5,
    // and Index 3 gets 1. A reopen that wrote Index into AnsRand would then differ from the
    // snapshot.
    gcnExam->Execute("UPDATE DragNDrop SET AnsRand = Index + 1 WHERE Index % 3 <> 0");
    gcnExam->Execute("UPDATE DragNDrop SET AnsRand = Index - 2 WHERE Index % 3 = 0");
    // This snapshot, taken before the save, is what the reopen must reproduce exactly.
    const Tables taken = Snapshot(*gcnExam);

    const SaveOutcome saved = SaveResult(*gcnExam, folder(),
                                         FailedRunRequest("Cand", "cand01", "CCNA", QDate(2026, 12, 7), QTime(9, 5)));
    ASSERT_TRUE(saved.saved) << saved.message.text.toStdString();
    EXPECT_EQ(saved.index, 40001);
    // Each expected line must appear whole, with its CRLF ending. A value kept in 16 signed bits
    // would turn 40001 into -25535 and fail to match.
    const std::string text = ReadFile((folder() / "results" / (saved.key.toStdString() + ".erf")).string());
    for (const char* line : {"qid : 40001\r\n", "ansid : 40001\r\n", "selansid : 40001\r\n", "ansid : 50001\r\n",
                             "ansrand : 50002\r\n", "anssel : 50001\r\n", "selansid : 60001\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    emptyRun();
    // Position 1 is the result just saved, because the other user's row is not in cand01's list.
    const ReopenOutcome o = reopen(1);
    ASSERT_TRUE(o.ok) << o.message.text.toStdString();
    EXPECT_EQ(Snapshot(*gcnExam), taken);
}

TEST_F(LargeResultTest, AFileOfMoreThan32767QuestionsIsReadAndReplayedWhole) {
    std::string text;
    // Builds 33,000 single-choice questions with ids 100001 to 133000, each with its chosen answer
    // 200001 to 233000. A last question follows whose id is the largest signed 64-bit value.
    for (long long i = 1; i <= 33000; ++i)
        text += "qid : " + std::to_string(100000 + i) + "\r\nqtype : S\r\nansid : " + std::to_string(200000 + i) +
                "\r\nselansid : " + std::to_string(200000 + i) + "\r\n";
    text += "qid : 9223372036854775807\r\nqtype : X\r\n";
    const ParsedFile parsed = ParseResultFile(QByteArray::fromStdString(text));
    ASSERT_TRUE(parsed.ok()) << parsed.problem.toStdString() << " at line " << parsed.badLine;
    // 33,000 questions of four lines each, plus the last question's two lines, give 132,002 parsed
    // lines.
    ASSERT_EQ(parsed.lines.size(), 33000u * 4 + 2);
    // The second-to-last parsed line is the final "qid" line, and it keeps the largest 64-bit
    // value unchanged.
    EXPECT_EQ(parsed.lines[parsed.lines.size() - 2].value, 9223372036854775807LL);

    emptyRun();
    plat::Transaction t(*gcnExam);
    ReplayRun(*gcnExam, parsed.lines);
    t.Commit();
    // 33,001 rows: the 33,000 generated questions plus the last one. Question 33,000 has id 100000
    // + 33000 = 133000.
    EXPECT_EQ(gcnExam->Scalar("SELECT count(*) FROM QuestIds").toInt(), 33001);
    EXPECT_EQ(gcnExam->Scalar("SELECT QId FROM QuestIds WHERE Index = 33000").toInt(), 133000);
    EXPECT_EQ(gcnExam->Scalar("SELECT QId FROM QuestIds WHERE Index = 33001").toInt(), 9223372036854775807LL);
    EXPECT_EQ(gcnExam->Scalar("SELECT AnsId FROM AnsIds WHERE Index = 33000").toInt(), 233000);
    // Id 132768 is question 32,768, the first one past 32,767. Its selected answer is 200000 +
    // 32768.
    EXPECT_EQ(gcnExam->Scalar("SELECT Answer FROM AnsSelected WHERE QId = 132768").toInt(), 232768);

    // One past the 64-bit range is refused, naming its line.
    const ParsedFile beyond = ParseResultFile("qid : 5\r\nqtype : S\r\nansid : -9223372036854775809\r\n");
    EXPECT_EQ(beyond.badLine, 3);
}
