#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The JSON text a journal keeps its values and names in, written by hand:
// a Start of new items journals every value of every record it adds.

// A value, so that it reads back as the same type: null, or
// [type id,"text"].
QString EncodeValue(const QVariant& value);
QVariant DecodeValue(const QString& encoded);
// An array of encoded values, and its encoded values back.
QString ValuesText(const QStringList& encoded);
QStringList ValuesOf(const QString& text);
// An array of names, and its names back.
QString NamesText(const QStringList& names);
QStringList NamesOf(const QString& text);
