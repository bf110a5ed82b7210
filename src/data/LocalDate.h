#pragma once
// Today's date on the device, for the records that remember a day.

namespace quorvin {

// The day of the month, 1 to 31, of the local date now.
[[nodiscard]] int LocalDayOfMonth();

}  // namespace quorvin
