/*
 * Turns journal values and column names into JSON text and back. A value is kept as null or as a
 * two-item array of its QMetaType id and a text chosen so that the type reads back: ISO dates and
 * times to the millisecond, doubles to 17 significant digits, byte arrays in Base64, anything else
 * through toString. Writing is done by hand through AppendString; reading goes through
 * QJsonDocument.
 */
#include "import/JournalJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

QString TypedText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime().toString(Qt::ISODateWithMs);
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::QTime:
            return value.toTime().toString(Qt::ISODateWithMs);
        case QMetaType::Double:
        case QMetaType::Float:
            // Seventeen significant digits read back as the same double.
            return QString::number(value.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QString::fromLatin1(value.toByteArray().toBase64());
        default:
            return value.toString();
    }
}

// A JSON string: the short escapes where JSON has them, \uXXXX for the
// other control characters.
void AppendString(QString& out, const QString& text) {
    // kShort and kAfterSlash line up by position: a character found at i in one is written as a
    // backslash and the character at i in the other, so a newline becomes \n.
    static const QString kShort = QStringLiteral("\"\\\n\r\t");
    static const QString kAfterSlash = QStringLiteral("\"\\nrt");
    out += u'"';
    // Most texts need no escape: they go in whole, not a character at a time.
    const auto plain = [](QChar c) { return c.unicode() >= 0x20 && c != u'"' && c != u'\\'; };
    if (std::all_of(text.cbegin(), text.cend(), plain)) {
        out += text;
        out += u'"';
        return;
    }
    for (const QChar c : text) {
        if (plain(c)) {
            out += c;
        } else if (const qsizetype at = kShort.indexOf(c); at >= 0) {
            out += u'\\';
            out += kAfterSlash[at];
        } else {
            out += QString("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        }
    }
    out += u'"';
}

QString Encoded(int type, const QString& text) {
    QString out;
    // The 8 leave room for the brackets, comma, quotes and a short type id.
    out.reserve(text.size() + 8);
    out += u'[';
    out += QString::number(type);
    out += u',';
    AppendString(out, text);
    out += u']';
    return out;
}

QJsonArray ArrayOf(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

}  // namespace

QString EncodeValue(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("null");
    return Encoded(value.typeId(), TypedText(value));
}

QVariant DecodeValue(const QString& encoded) {
    const QJsonArray value = ArrayOf(encoded);
    // Anything but a two-item array, "null" among them, decodes to a null QVariant.
    if (value.size() != 2) return {};
    const QMetaType type(value[0].toInt());
    const QString text = value[1].toString();
    switch (type.id()) {
        case QMetaType::QDateTime:
            return QDateTime::fromString(text, Qt::ISODateWithMs);
        case QMetaType::QDate:
            return QDate::fromString(text, Qt::ISODate);
        case QMetaType::QTime:
            return QTime::fromString(text, Qt::ISODateWithMs);
        case QMetaType::QByteArray:
            return QByteArray::fromBase64(text.toLatin1());
        // The text is converted to the stored type; an id that names no type leaves it as text.
        default: {
            QVariant v(text);
            if (type.isValid()) v.convert(type);
            return v;
        }
    }
}

QString ValuesText(const QStringList& encoded) {
    return QStringLiteral("[") + encoded.join(u',') + u']';
}

QStringList ValuesOf(const QString& text) {
    QStringList values;
    for (const QJsonValue& v : ArrayOf(text))
        values << (v.isArray() ? Encoded(v[0].toInt(), v[1].toString()) : QStringLiteral("null"));
    return values;
}

QString NamesText(const QStringList& names) {
    QString out = QStringLiteral("[");
    for (const QString& name : names) {
        // More than the opening bracket means a name is already in, so a comma goes first.
        if (out.size() > 1) out += u',';
        AppendString(out, name);
    }
    return out + u']';
}

QStringList NamesOf(const QString& text) {
    QStringList names;
    for (const QJsonValue& v : ArrayOf(text)) names << v.toString();
    return names;
}
