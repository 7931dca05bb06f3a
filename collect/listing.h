#pragma once

// zozi-collect list: the units named by the downloads of an svdata folder,
// each unit's downloads (newest first) and each download's days, one per
// line, the fields separated by a tab:
//
//   unit<TAB>20417
//   download<TAB>20417<TAB>Plant 2 download on 03-07-2010
//   day<TAB>20417<TAB>Plant 2 download on 03-07-2010<TAB>03/05/2010
//
// Units in the order of their names. A download whose summary names no unit
// is not listed and is reported.

#include "exitstatus.h"
#include "output.h"

#include <QString>

namespace collect {

ExitStatus zList(const QString &svdata, Output &output);

}  // namespace collect
