// The field selection dialog: the record fields by name, chosen with a click.
#pragma once

namespace screens {

// What SelectField answers for Cancel: a control character (ASCII CAN), outside the capital
// letters the fields are named by, so no field, however lettered, can be taken for Cancel.
inline constexpr char kCancelChoice = '\x18';

// Answers the field letter the user clicked ('T', 'L', 'C', 'V', 'Y', 'M', 'R', 'S'), or
// kCancelChoice when the user pressed Cancel.
char SelectField();

}  // namespace screens
