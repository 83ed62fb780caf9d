// Verify foresees what Start will do: the records it adds and updates, the
// companion records it adds and changes, and every stored value it
// changes, exactly as the journal of that Start then holds them.
#include <QDir>
#include <QFile>
#include <algorithm>

#include "ImportScenarios.h"
#include "QStringPrinter.h"
#include "ScenarioFixture.h"
#include "base/LineField.h"
#include "base/ValueText.h"
#include "database/DemoSchema.h"
#include "form/ForecastText.h"
#include "import/ChangeJournal.h"
#include "mapping/Catalogue.h"

namespace {

// What a Start did, told as Verify tells it.
struct Told {
    ForecastCounts counts;
    QStringList lines;  // the changes file's, sorted
    bool operator==(const Told& o) const {
        const ForecastCounts& a = counts;
        const ForecastCounts& b = o.counts;
        return a.inserted == b.inserted && a.updated == b.updated && a.changes == b.changes &&
               a.companionsInserted == b.companionsInserted &&
               a.companionsUpdated == b.companionsUpdated && lines == o.lines;
    }
};

void PrintTo(const Told& t, std::ostream* os) {
    *os << "new " << t.counts.inserted << ", update " << t.counts.updated << ", changes "
        << t.counts.changes << ", companions new " << t.counts.companionsInserted
        << ", companions updated " << t.counts.companionsUpdated << "\n"
        << t.lines.join('\n').toStdString();
}

QString Shown(const QString& value) { return LineField(ValueText(DecodeValue(value))); }

// What the journal of a Start of the table holds, with the Start's counts:
// an added record of another table is a companion created, a changed one a
// companion updated, each changed column a change and a line.
Told FromJournal(const QList<JournalEntry>& entries, const QString& table,
                 const InsertCounts& started) {
    Told told;
    told.counts.inserted = started.inserted;
    told.counts.updated = started.updated;
    for (const JournalEntry& e : entries) {
        const bool companion = e.table != table;
        if (e.kind == JournalEntry::Kind::Added) {
            told.counts.companionsInserted += companion ? 1 : 0;
            continue;
        }
        told.counts.companionsUpdated += companion ? 1 : 0;
        QStringList key;
        for (const QString& v : e.key) key << ValueText(DecodeValue(v));
        for (int i = 0; i < e.columns.size(); ++i) {
            ++told.counts.changes;
            told.lines << (companion ? e.table + "\t" : QString()) + LineField(key.join(", ")) +
                              "\t" + e.columns[i] + "\t" + Shown(e.before[i]) + "\t" +
                              Shown(e.after[i]);
        }
    }
    std::sort(told.lines.begin(), told.lines.end());
    return told;
}

class ForecastTest : public ScenarioFixture {
protected:
    // The changes file of the last Verify, its lines sorted.
    QStringList ChangesFileLines() const {
        QFile f(home + "/EXCEL/Book_Migrate_CHANGES.txt");
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The journal of the Start just made; none where it changed nothing.
    QList<JournalEntry> JournalOfStart(qsizetype runsBefore) {
        const QList<JournalRun> runs = Runs();
        return runs.size() > runsBefore ? ReadJournalEntries(runs[0].path) : QList<JournalEntry>();
    }
};

// Each import of each scenario, written as a set and record by record:
// Verify's counts are Start's, and its changes, counted and in the changes
// file, are the journal's. The window's results line says so.
TEST_P(ForecastTest, VerifyForeseesWhatTheJournalOfStartHolds) {
    for (const Scenario& s : kJournalScenarios) {
        for (const bool asSet : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (asSet ? ", as a set" : ", record by record"));
            Fresh(s, asSet);
            for (const Import& import : s.imports) {
                SCOPED_TRACE(import.sheet.toStdString());
                Prepare(s, import);
                form->CVerify_Click();
                ASSERT_TRUE(form->CStart.enabled) << op.LastMessage().toStdString();
                ASSERT_TRUE(form->VerifyForecast.has_value());
                const Told foreseen{form->VerifyForecast->counts, ChangesFileLines()};
                EXPECT_EQ(form->LblResult.caption,
                          ForecastText(*form->VerifyForecast, form->VerifyResult.bad));
                const qsizetype runsBefore = Runs().size();
                op.yesNoAnswers = {true};
                form->CStart_Click();
                ASSERT_TRUE(op.errors.isEmpty()) << op.errors[0].ErrDescription.toStdString();
                EXPECT_EQ(foreseen, FromJournal(JournalOfStart(runsBefore), import.table,
                                                form->InsertTotals));
            }
        }
    }
}

// A record Verify accepts but Start's rules refuse (a stock item without a
// name has no POS description to copy) stops Start there, the records
// before it written: Verify tells so, in Start's own words, and counts only
// those records and the companions they make.
TEST_P(ForecastTest, VerifyTellsWhereStartWouldFailAndCountsOnlyTheRecordsBefore) {
    const Scenario s{"stock items, one without a name",
                     {{"Stock",
                       {{"Code", "Name", "Plu"},
                        {"S1", "One", "P1"},
                        {"S2", QVariant(), "P2"},
                        {"S3", "Three", "P3"}}}},
                     {{"Stock",
                       Table::kStockItem,
                       {{"Code", "ITEMCODE"}, {"Name", "ITEMNAME"}, {"Plu", "PLUCODE"}}}},
                     {},
                     {}};
    for (const bool asSet : {true, false}) {
        SCOPED_TRACE(asSet ? "as a set" : "record by record");
        Fresh(s, asSet);
        Prepare(s, s.imports[0]);
        form->CVerify_Click();
        ASSERT_TRUE(form->CStart.enabled) << op.LastMessage().toStdString();
        ASSERT_TRUE(form->VerifyForecast.has_value());
        const StartForecast& f = *form->VerifyForecast;
        EXPECT_TRUE(f.stop.startsWith("Row 3 of the sheet: Invalid use of Null"))
            << f.stop.toStdString();
        EXPECT_TRUE(form->LblResult.caption.startsWith("Start would fail: " + f.stop + "; "))
            << form->LblResult.caption.toStdString();
        EXPECT_EQ(op.notices, QStringList{"Start would fail: " + f.stop});
        const Told foreseen{f.counts, ChangesFileLines()};
        op.yesNoAnswers = {true};
        form->CStart_Click();
        ASSERT_EQ(op.errors.size(), 1);
        EXPECT_EQ(op.errors[0].ErrDescription, f.stop);
        EXPECT_EQ(Query("Select ITEMCODE From INVT_MT_ITEM"), (QList<QStringList>{{"S1"}}));
        EXPECT_EQ(foreseen, FromJournal(JournalOfStart(0), Table::kStockItem, {1, 0, 0}));
        op.errors.clear();
        op.notices.clear();
    }
}

INSTANTIATE_ON_ENGINES(ForecastTest);

}  // namespace
