#pragma once

// Imports the end-to-end tests run alike: sheets, their mappings, and what
// the tables hold before them.
#include <QList>
#include <QPair>
#include <QStringList>

#include "TestWorkbook.h"

using Mapping = QList<QPair<QString, QString>>;

struct Import {
    QString sheet;
    QString table;
    Mapping map;
};

struct Scenario {
    const char* name;
    QList<TestSheet> sheets;
    QList<Import> imports;  // in order, each Verify then Start
    QStringList seed;       // statements run first
    QByteArray gsetup;      // GSETUP.ini, or empty for none
};

// An item sheet's columns: code, name, PLU, description, price, a date.
extern const Mapping kItemMap;
// A bill of material sheet's columns: group, item, type, component, quantity.
extern const Mapping kBomMap;
// Components with portion prices; C4 is no item and costs nothing.
extern const QString kComponents;
// A stored bill G1/F1 with a line the sheets leave alone (C3) and one they
// change (C1), its totals as an earlier roll-up left them.
extern const QStringList kStoredBill;
// Items, stock items, members and bills, fresh and over stored records,
// each sheet again where a second import changes what the first wrote.
extern const QList<Scenario> kScenarios;
// The scenarios, and more whose Starts copy into stored records: an item
// sheet over stored base-unit PLUs, a PLU sheet giving its price to a
// stored item, items with a rejected row and a price rounded to its
// column, a bill giving lines twice.
extern const QList<Scenario> kJournalScenarios;
