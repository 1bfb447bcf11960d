#pragma once

#include "core/platform/RecordJob.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorvel {

// The placeholder of roster column n in the four spellings a template may use,
// in the order they are replaced: |n|, ｜n｜, |ｎ|, ｜ｎ｜ (ASCII or full-width
// bars around ASCII or full-width digits). Mixed bars are no placeholder.
QStringList placeholderForms(int column);

using platform::Replacement;

// Every replacement one record needs, in order: for column 1, 2, … the four
// spellings of its placeholder, each replaced by the column's value. Done in
// this order, a value that holds a later column's placeholder is filled too.
QList<Replacement> mergePlan(const QStringList& values);

}  // namespace vorvel
