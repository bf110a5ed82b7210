/*
 * Answers permission requests from configured replies and keeps the last reply per name in a JSON
 * file. Construction loads that file into remembered_; each Request then queues Answer on the
 * worker, which decides, updates the map, saves it and calls back. mutex_ guards remembered_
 * because IsGranted may read it from another thread while the worker writes. File work, logging
 * and callbacks run with the lock released.
 */
#include "services/PermissionService.h"

#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/ServiceFiles.h"

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGranted = "granted";
constexpr const char* kDenied = "denied";

// Empty when the document is well formed; otherwise what is wrong, naming the field.
std::string ParseState(const std::string& text, std::map<std::string, bool>& out) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return "not valid JSON";
    if (!document.is_object()) return "the document is not an object";
    const auto permissions = document.find("permissions");
    if (permissions == document.end()) return "field \"permissions\" is missing";
    if (!permissions->is_object()) return "field \"permissions\" is not an object";
    for (const auto& [name, answer] : permissions->items()) {
        const std::string field = "field \"permissions." + name + "\"";
        if (name.empty()) return "a permission name is empty";
        if (!answer.is_string()) return field + " is not a string";
        const auto& value = answer.get_ref<const std::string&>();
        if (value != kGranted && value != kDenied) {
            return field + " is \"" + value + "\", not \"granted\" or \"denied\"";
        }
        // Entries before a bad one have already been stored when an error returns, so out is
        // usable only if the result is empty.
        out[name] = value == kGranted;
    }
    return {};
}

}  // namespace

bool PermissionAnswers::Grants(const std::string& name) const {
    const auto it = byName.find(name);
    return it == byName.end() ? grantByDefault : it->second;
}

PermissionService::PermissionService(fs::path dataDir, PermissionAnswers answers, LogSink sink)
    : log_("permissions", std::move(sink)),
      dataDir_(std::move(dataDir)),
      stateFile_(dataDir_ / kStateFile),
      answers_(std::move(answers)),
      worker_(std::make_shared<SteadyClock>(), Worker::AtStop::RunDue,
              [this](const std::string& message) { log_.Error(message); }) {
    // The worker thread already runs here, but its queue stays empty until the first Request, so
    // loading finishes before any answer is given.
    Load();
}

// Posted requests are due at once, so stopping with RunDue still answers and saves those queued,
// while the members they use are alive.
PermissionService::~PermissionService() { worker_.Stop(); }

void PermissionService::Load() {
    std::error_code error;
    if (!fs::exists(stateFile_, error)) return;
    std::string text;
    if (const Status read = ReadTextFile(stateFile_, text); !read.IsOk()) {
        log_.Error(read.Message() + "; no permission counts as granted");
        return;
    }
    std::map<std::string, bool> loaded;
    const std::string problem = ParseState(text, loaded);
    if (problem.empty()) {
        std::lock_guard lock(mutex_);
        remembered_ = std::move(loaded);
        return;
    }
    const fs::path aside = MoveAside(stateFile_);
    log_.Error(stateFile_.string() + ": " + problem + "; " +
               (aside.empty() ? "it could not be moved aside" : "kept as " + aside.string()) +
               ", no permission counts as granted");
}

bool PermissionService::IsGranted(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = remembered_.find(name);
    return it != remembered_.end() && it->second;
}

void PermissionService::Request(const std::string& name, Callback done) {
    worker_.Post([this, name, done = std::move(done)] { Answer(name, done); });
}

void PermissionService::Answer(const std::string& name, const Callback& done) {
    if (name.empty()) {
        log_.Warning("a request for a permission with an empty name is denied");
        if (done) done(name, false);
        return;
    }
    bool granted = false;
    bool asked = false;
    {
        std::lock_guard lock(mutex_);
        const auto it = remembered_.find(name);
        // Only a remembered grant skips the question. With a stored denial and a configured answer
        // of true, the next request flips the entry to granted; a stored grant stays even if the
        // configuration now says false.
        if (it != remembered_.end() && it->second) {
            granted = true;
        } else {
            asked = true;
            granted = answers_.Grants(name);
            remembered_[name] = granted;
        }
    }
    // Save takes mutex_ itself and the mutex is not recursive, so this must stay outside the block
    // above.
    if (asked) {
        log_.Info("asked for " + name + ": " + (granted ? kGranted : kDenied));
        Save();
    }
    if (done) done(name, granted);
}

void PermissionService::Save() {
    nlohmann::json permissions = nlohmann::json::object();
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, granted] : remembered_) permissions[name] = granted ? kGranted : kDenied;
    }
    const nlohmann::json document{{"permissions", permissions}};
    // The replace handler swaps invalid UTF-8 in a name for U+FFFD; the default strict one would
    // throw, and the callback would then not run.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    Status saved = EnsureDirectory(dataDir_);
    if (saved.IsOk()) saved = WriteFileAtomically(stateFile_, text);
    if (!saved.IsOk()) log_.Error(saved.Message() + "; the answer holds for this launch only");
}

}  // namespace services
