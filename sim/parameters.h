#pragma once

// Parameters of the unit's setting commands: numbers separated by commas.

#include <QList>
#include <QString>
#include <optional>

namespace sim {

// Exactly `count` fields, each a number and nothing else (blanks around it
// allowed); nothing otherwise.
std::optional<QList<double>> numberFields(const QString &params, int count);
// A whole number within [low, high].
bool wholeIn(double value, int low, int high);

}  // namespace sim
