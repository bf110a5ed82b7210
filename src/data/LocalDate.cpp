#include "data/LocalDate.h"

#include <ctime>

namespace quorvin {

int LocalDayOfMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r: std::localtime shares one buffer between threads.
    if (localtime_r(&now, &local) == nullptr) return 1;
    return local.tm_mday;
}

}  // namespace quorvin
