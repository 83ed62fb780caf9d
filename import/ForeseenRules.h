#pragma once

#include <QDate>
#include <QVector>

#include "database/Dialect.h"

class ForeseenTable;
struct PluToItem;

// The rules Start runs once a sheet's records are written, foreseen on the
// records they would touch, without writing: the same effects as the copies
// of Companions and the bill roll-up of BomRollUp.

// Every stored base-unit PLU (UOMQTY 1) of an item written takes the item's
// texts and prices (ItemToPluFields), as the item would be left.
void ForeseeItemsToBasePlus(ForeseenTable& items, ForeseenTable& plus);

// The item of a base-unit PLU record just written takes its values
// (PluToItemFields), as the PLU would be left.
void ForeseeBasePluToItem(ForeseenTable& plus, ForeseenTable& items, const PluToItem& copy);

// The lines written (records of lines) take today, their component's
// portion price (0 without one) as unit cost and unit cost times quantity as
// total; then each of their bills' headers takes the sum of all its lines'
// totals. Numbers are kept as the engine keeps them in their columns.
void ForeseeBomCosts(ForeseenTable& lines, const QVector<int>& written, ForeseenTable& headers,
                     ForeseenTable& components, const QDate& today, Engine engine);
