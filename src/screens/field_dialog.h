// The field selection dialog: the record fields by name, chosen with a click.
#pragma once

namespace screens {

// Answers the field letter the user clicked ('T', 'L', 'C', 'V', 'Y', 'M', 'R', 'S'), or
// 'Z' when the user pressed Cancel.
char SelectField();

}  // namespace screens
