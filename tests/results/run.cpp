/*
 * Test helpers that drive the exam database the way the exam windows do. Pick finds a question by
 * type and position. AddToRun puts a question and its options into the run tables. Answer writes a
 * right or wrong response into the table that the question's type uses. Snapshot reads every run
 * table back as comma-joined text rows, so two states compare with ==. The remaining helpers read
 * and write files byte for byte, find a listed result by its row, and build a failing result
 * request.
 */
#include "run.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

using plat::Database;
using plat::Recordset;

namespace results_test {

namespace {

// The query must take exactly one parameter, the QId; the first field of each row is collected as
// an integer.
std::vector<long long> Column(Database& db, const std::string& sql, long long qid) {
    std::vector<long long> v;
    Recordset rs = db.OpenRecordset(sql, {qid});
    for (; !rs.Eof(); rs.MoveNext()) v.push_back(rs.Fields(0).toInt());
    return v;
}

// Joins every field of a row with commas and no quoting, so a row with Index 3 and QId 17 becomes
// "3,17".
std::vector<std::string> Rows(Database& db, const std::string& sql) {
    std::vector<std::string> out;
    Recordset rs = db.OpenRecordset(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string row;
        for (int i = 0; i < rs.FieldCount(); ++i) row += (i ? "," : "") + rs.Fields(i).toString();
        out.push_back(row);
    }
    return out;
}

}  // namespace

long long Pick(Database& db, const std::string& type, int nth, std::optional<int> category) {
    Recordset rs = category ? db.OpenRecordset("SELECT QId FROM Questions where QType = ? and CatInd = ? ORDER BY QId",
                                               {type, *category})
                            : db.OpenRecordset("SELECT QId FROM Questions where QType = ? ORDER BY QId", {type});
    // Skips nth rows from the first, so nth = 5 needs at least six matches; with fewer, the
    // recordset is at Eof and the call throws.
    rs.Move(nth);
    if (rs.Eof()) throw std::runtime_error("the bank has too few questions of type " + type);
    return rs.Fields(0).toInt();
}

void AddToRun(Database& db, long long qid) {
    // The next Index is the current row count plus one, so with rows 1 and 2 present it is 3; the
    // Index values stay consecutive only while rows are appended this way.
    const long long index = db.Scalar("SELECT count(*) FROM QuestIds").toInt() + 1;
    db.Execute("INSERT INTO QuestIds (Index,QId) VALUES (?,?)", {index, qid});
    // Each option goes to AnsIds in Answers Index order, each with the next AnsIds Index.
    for (long long a : Column(db, "SELECT Index FROM Answers where QId = ? ORDER BY Index", qid)) {
        const long long next = db.Scalar("SELECT count(*) FROM AnsIds").toInt() + 1;
        db.Execute("INSERT INTO AnsIds (Index,AnsId,Qid) VALUES (?,?,?)", {next, a, qid});
    }
}

void Answer(Database& db, long long qid, bool correct) {
    const std::string type = db.Scalar("SELECT QType FROM Questions where QId = ?", {qid}).toString();
    if (type == "S" || type == "M") {
        // Clears earlier selections first, so a second call replaces the answer instead of adding
        // to it.
        db.Execute("DELETE * from AnsSelected where QId = ?", {qid});
        std::vector<long long> right =
            Column(db, "SELECT Index FROM Answers where QId = ? and CorrectAns = 1 ORDER BY Index", qid);
        const std::vector<long long> wrong =
            Column(db, "SELECT Index FROM Answers where QId = ? and CorrectAns = 0 ORDER BY Index", qid);
        std::vector<long long> chosen;
        // With "S", the choice is the first correct or the first wrong option; at() throws if that
        // kind of option is missing. With "M" and correct options 4 and 7, a wrong answer selects
        // only 4.
        if (type == "S") chosen = {correct ? right.at(0) : wrong.at(0)};
        else {
            chosen = right;
            if (!correct) chosen.pop_back();
        }
        for (long long a : chosen) db.Execute("INSERT INTO AnsSelected (QId,Answer) VALUES (?,?)", {qid, a});
    } else if (type == "D") {
        const std::vector<long long> rows = Column(db, "SELECT Index FROM DragNDrop where QId = ? ORDER BY Index", qid);
        // Every row is placed on its own slot first; a wrong answer then swaps the slots of the
        // first two rows, so rows 12 and 13 get AnsSel 13 and 12.
        db.Execute("UPDATE DragNDrop SET AnsSel = Index, AnsRand = Index where QId = ?", {qid});
        if (!correct) {
            db.Execute("UPDATE DragNDrop SET AnsSel = ? where Index = ?", {rows.at(1), rows.at(0)});
            db.Execute("UPDATE DragNDrop SET AnsSel = ? where Index = ?", {rows.at(0), rows.at(1)});
        }
    } else if (type == "SIM") {
        const std::vector<long long> rows =
            Column(db, "SELECT Index FROM SimCommands where QId = ? ORDER BY Index", qid);
        // A correct answer marks every command typed; a wrong one marks none, then only the first,
        // so one of three is typed.
        db.Execute("UPDATE SimCommands SET CmdTyped = ? where QId = ?", {correct ? 1 : 0, qid});
        if (!correct) db.Execute("UPDATE SimCommands SET CmdTyped = 1 where Index = ?", {rows.at(0)});
    } else {
        throw std::runtime_error("no way to answer a question of type " + type);
    }
}

Tables Snapshot(Database& db) {
    Tables t;
    t.questIds = Rows(db, "SELECT Index,QId FROM QuestIds ORDER BY Index");
    t.ansIds = Rows(db, "SELECT AnsId,Qid FROM AnsIds ORDER BY Index");
    // Sorting by QId and Answer makes the order of insertion irrelevant to the comparison.
    t.ansSelected = Rows(db, "SELECT QId,Answer FROM AnsSelected ORDER BY QId,Answer");
    t.dragNDrop = Rows(db, "SELECT Index,AnsRand,AnsSel FROM DragNDrop ORDER BY Index");
    t.simCommands = Rows(db, "SELECT Index,CmdTyped FROM SimCommands ORDER BY Index");
    return t;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps "\r\n" exactly as written; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::optional<results::ResultId> Listed(plat::Database& db, const results::Viewer& viewer, int row) {
    const std::vector<results::SavedResult> list = results::ListResults(db, viewer);
    // The row is counted from 1; a row of 0, a negative row or one past the end gives no result.
    if (row < 1 || row > static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(row - 1)].id();
}

results::SaveRequest FailedRunRequest(const QString& candName, const QString& userName, const QString& examName,
                                      QDate date, QTime time) {
    results::SaveRequest r;
    r.candName = candName;
    r.userName = userName;
    r.examName = examName;
    r.date = date;
    r.time = time;
    // A score of 650 of 1000 is 65 %, below the pass mark of 700.
    r.scoreObt = 650;
    r.passScore = 700;
    r.maxScore = 1000;
    r.percentage = 65;
    r.result = "Fail";
    return r;
}

}  // namespace results_test
