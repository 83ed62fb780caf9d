// A journal's values and names read back as they were written, whatever
// their texts hold: undo puts them back and compares them with the tables.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>

#include "QStringPrinter.h"
#include "import/JournalJson.h"

namespace {

const QString kTexts[] = {
    "",
    "Apple",
    "Apple \"renamed\" \\ Caf\u00e9\nnew",
    "tab\tand\rreturn",
    QString("bell %1 and unit separator %2").arg(QChar(7)).arg(QChar(0x1f)),
    "\u65e5\u672c",
};

TEST(JournalJsonTest, EveryValueReadsBackAsItsTypeAndValue) {
    QList<QVariant> values{QVariant(),
                           QVariant(qlonglong(-9007199254740993)),
                           QVariant(2.25),
                           QVariant(0.1 + 0.2),
                           QVariant(QDate(2024, 1, 31)),
                           QVariant(QDateTime(QDate(2020, 1, 1), QTime(0, 37, 0, 5), Qt::UTC)),
                           QVariant(QByteArray("\x00\xff", 2)),
                           QVariant(true)};
    for (const QString& text : kTexts) values << QVariant(text);
    for (const QVariant& v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        const QString encoded = EncodeValue(v);
        EXPECT_EQ(DecodeValue(encoded), v);
        EXPECT_EQ(DecodeValue(encoded).metaType(), v.metaType());
        // Every value is JSON of its own, and a list of them reads back whole.
        EXPECT_EQ(ValuesOf(ValuesText({encoded, encoded})), QStringList({encoded, encoded}));
    }
}

TEST(JournalJsonTest, NamesReadBackAsValidJson) {
    const QStringList names(std::begin(kTexts), std::end(kTexts));
    const QString text = NamesText(names);
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_EQ(NamesOf(text), names);
}

}  // namespace
