#pragma once
// A service's device id: 32 random lowercase hex digits, made on the first launch and kept in a
// file of the data dir so that every later launch reports the same device.
#include <filesystem>
#include <string>

#include "services/ServiceLog.h"
#include "services/Status.h"

namespace services {

// Reads the id from `file`, or creates the file. A damaged file is moved aside (kept), logged
// as an error naming it, and replaced by a fresh id.
[[nodiscard]] Status LoadOrCreateDeviceId(const std::filesystem::path& file, const ServiceLog& log, std::string& id);

[[nodiscard]] bool IsDeviceId(const std::string& text);

[[nodiscard]] std::string NewDeviceId();

}  // namespace services
