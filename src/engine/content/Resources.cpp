/*
 * Loads a resource given its C++ type and its path. LoadErased finds the type's kind in a
 * process-wide registry, lets FindFile check the path and pick the first extension that exists,
 * runs the kind's loader on that file and, for cached kinds, stores the result. Registry, cache
 * and root share one State and one mutex, which is released before files are touched. SetRoot and
 * RegisterErased also drop cached values that came from the old root or the old loader. A root has
 * to be set before a file can be found.
 */
#include "engine/content/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {
namespace {

// What the registry holds per C++ type. The loader's result has lost its type; only the type_index
// it is stored under makes the cast back to T in Resources::Load<T>() valid.
struct Kind {
    std::string name;
    std::vector<std::string> extensions;
    Resources::ErasedLoader loader;
    bool cached = false;
};

// The mutex guards the three members below it. Cache keys pair the type with the path, so one path
// loaded as two cached kinds gives two separate entries.
struct State {
    std::mutex mutex;
    std::filesystem::path root;
    std::map<std::type_index, Kind> kinds;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
};

// Messages must stay printable even for the paths the rule refuses.
std::string Printable(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

// A symlink under the root may point anywhere: what it resolves to must lie under the root too,
// as a path with '..' would have to.
bool ResolvesInside(const std::filesystem::path& file, const std::filesystem::path& root, std::string& reason) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    // The root is resolved only when the file was, so `ec` still holds the first failure when it
    // is tested below.
    const std::filesystem::path realRoot = ec ? std::filesystem::path() : std::filesystem::canonical(root, ec);
    if (ec) {
        reason = "cannot be resolved: " + ec.message();
        return false;
    }
    // Both sides are canonical here, so comparing them as text is enough. Under the root
    // /data/assets, /data/assets/a.xml gives "a.xml", while /data/other/a.xml gives
    // "../other/a.xml" and is refused for its first component. An empty result means no relative
    // form exists.
    const std::filesystem::path inside = real.lexically_relative(realRoot);
    if (inside.empty() || *inside.begin() == "..") {
        reason = "resolves outside the asset root, to " + real.string();
        return false;
    }
    return true;
}

std::shared_ptr<const TextDocument> LoadText(const std::filesystem::path& file, const std::string& path,
                                             std::string& error) {
    auto doc = std::make_shared<TextDocument>();
    if (!Resources::ReadFile(file, doc->text, error)) return nullptr;
    // The extension is taken from the file that was found, so the caller can tell which format it
    // got: "Config/LevelIDData" found as XML gives the file "Config/LevelIDData.xml".
    doc->extension = file.extension().string();
    doc->file = path + doc->extension;
    return doc;
}

std::shared_ptr<const Template> LoadTemplate(const std::filesystem::path& file, const std::string& path,
                                             std::string& error) {
    std::string text;
    if (!Resources::ReadFile(file, text, error)) return nullptr;
    // The quiet parse leaves reporting to LoadErased, which either logs the message or hands it to
    // the caller. Template::Parse would log it here as well.
    Result<TemplatePtr> parsed = Template::ParseQuiet(text, path + file.extension().string());
    if (!parsed) {
        error = parsed.error();
        return nullptr;
    }
    return parsed.value();
}

// Both statics are initialised once, and concurrent first callers wait for that. The built-in
// kinds can therefore be added without the mutex, and they are present before a caller sees the
// state.
State& TheState() {
    static State state;
    static const bool builtIns = [] {
        State& s = state;
        // Text formats in this order: the game's configuration is XML first.
        s.kinds.emplace(std::type_index(typeid(TextDocument)),
                        Kind{"text document", {".xml", ".json", ".txt"},
                             [](const std::filesystem::path& f, const std::string& p, std::string& e) {
                                 return std::shared_ptr<const void>(LoadText(f, p, e));
                             },
                             false});
        // Templates are cached and then shared as const objects; text documents are not, so each
        // load of one reads the file again.
        s.kinds.emplace(std::type_index(typeid(Template)),
                        Kind{"template", {".json"},
                             [](const std::filesystem::path& f, const std::string& p, std::string& e) {
                                 return std::shared_ptr<const void>(LoadTemplate(f, p, e));
                             },
                             true});
        return true;
    }();
    (void)builtIns;
    return state;
}

// The error_code overload turns a failed query, such as a denied permission, into "not a
// directory" instead of an exception.
bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    // Cache keys are relative to the root, so a kept entry would answer for a file of the previous
    // root.
    s.cache.clear();
}

std::filesystem::path Resources::Root() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // Returns a copy, so the caller can use it unlocked. The mutex is not recursive: neither this
    // nor FindFile, which calls it, may run while the mutex is held.
    return s.root;
}

std::filesystem::path Resources::ResolveRoot(const AssetRootCandidates& c, std::string& error) {
    // An empty flag or variable counts as not given and falls through to the next source.
    if (c.flag && !c.flag->empty()) {
        if (IsDirectory(*c.flag)) return *c.flag;
        error = "--assets " + c.flag->string() + " is not a directory";
        return {};
    }
    if (c.env && !c.env->empty()) {
        if (IsDirectory(*c.env)) return std::filesystem::path(*c.env);
        error = c.app.assetsVariable + "=" + *c.env + " is not a directory";
        return {};
    }
    std::vector<std::filesystem::path> tried;
    if (!c.executableDir.empty()) {
        // With the executable in /opt/game/bin and the folder name "game" this tries
        // /opt/game/share/game/assets, then /opt/game/bin/assets.
        if (!c.app.folderName.empty()) tried.push_back(c.executableDir.parent_path() / "share" / c.app.folderName / "assets");
        tried.push_back(c.executableDir / "assets");
    }
    if (!c.sourceTree.empty()) tried.push_back(c.sourceTree);
    for (const auto& candidate : tried) {
        if (IsDirectory(candidate)) return candidate;
    }
    error = "no asset root: pass --assets or set " + c.app.assetsVariable + " (tried";
    for (const auto& candidate : tried) error += " " + candidate.string();
    error += ")";
    return {};
}

std::filesystem::path Resources::ResolveRoot(const std::optional<std::filesystem::path>& flag,
                                             const platform::AppIdentity& app, const std::filesystem::path& sourceTree,
                                             std::string& error) {
    AssetRootCandidates c;
    c.flag = flag;
    c.env = platform::GetEnv(app.assetsVariable.c_str());
    c.executableDir = platform::ExecutableDir();
    c.sourceTree = sourceTree;
    c.app = app;
    return ResolveRoot(c, error);
}

bool Resources::IsSafePath(std::string_view path, std::string* reason) {
    auto refuse = [reason](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    // The empty check has to come first, because path.front() below needs at least one character.
    if (path.empty()) return refuse("is empty");
    if (path.find('\0') != std::string_view::npos) return refuse("holds a NUL character");
    if (path.find('\\') != std::string_view::npos) return refuse("holds a backslash");
    if (path.front() == '/') return refuse("is absolute");
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return refuse("is absolute");
    std::size_t start = 0;
    // Whole components are compared, so "a..b" passes. For "a/.." the first round sees "a" and
    // moves start to 2, the second sees ".." and refuses. After a trailing slash start equals the
    // size, which substr still accepts and which yields an empty component.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (path.substr(start, slash - start) == "..") return refuse("holds a '..' component");
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         const std::vector<std::string>& extensions,
                                                         std::string& error) {
    std::string reason;
    if (!IsSafePath(path, &reason)) {
        error = "refused resource path '" + Printable(path) + "': it " + reason;
        return std::nullopt;
    }
    const std::filesystem::path root = Root();
    if (root.empty()) {
        error = "no asset root set, looking for '" + std::string(path) + "'";
        return std::nullopt;
    }
    std::string tried;
    for (const std::string& ext : extensions) {
        // The extension is appended rather than replaced, so a dot within the resource name
        // survives: "Map.v2" becomes "Map.v2.json".
        std::filesystem::path file = root / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            // A file that leads outside the root ends the search with a refusal; later extensions
            // are not tried in its place.
            if (!ResolvesInside(file, root, reason)) {
                error = "refused resource path '" + Printable(path) + "': it " + reason;
                return std::nullopt;
            }
            return file;
        }
        // is_regular_file returns false for a symlink loop as well, so without this check the loop
        // would be reported as a missing file.
        if (ec == std::errc::too_many_symbolic_link_levels) {
            error = "refused resource path '" + Printable(path) + "': " + file.string() + " is a symlink loop";
            return std::nullopt;
        }
        tried += tried.empty() ? ext : ", " + ext;
    }
    error = "no file for '" + std::string(path) + "' under " + root.string() + " (tried " + tried + ")";
    return std::nullopt;
}

bool Resources::ReadFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream buffer;
    // An empty file counts as success: inserting no characters sets the fail bit on `buffer`, not
    // on `in`, and `out` becomes empty.
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + file.string();
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

void Resources::RegisterErased(std::type_index type, std::string kindName, std::vector<std::string> extensions,
                               ErasedLoader loader, bool cached) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.kinds.insert_or_assign(type, Kind{std::move(kindName), std::move(extensions), std::move(loader), cached});
    // Values cached for this type came from the replaced loader, so they go; entries of other
    // types stay.
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        it = it->first.first == type ? s.cache.erase(it) : std::next(it);
    }
}

bool Resources::HasErased(std::type_index type) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.kinds.count(type) != 0;
}

std::shared_ptr<const void> Resources::LoadErased(std::type_index type, std::string_view path, std::string* errorOut) {
    State& s = TheState();
    Kind kind;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.kinds.find(type);
        if (it == s.kinds.end()) {
            const std::string message = "no resource kind registered for '" + Printable(path) + "'";
            if (errorOut != nullptr) {
                *errorOut = message;
            } else {
                Log::Error(message);
            }
            return nullptr;
        }
        // The kind is copied because a registration may replace the entry once the mutex is
        // released, while this call still needs its loader and extensions.
        kind = it->second;
        if (kind.cached) {
            // A hit skips the path check: an entry is stored only after FindFile accepted its
            // path.
            auto hit = s.cache.find({type, std::string(path)});
            if (hit != s.cache.end()) return hit->second;
        }
    }
    // Loaders run unlocked: a loader may itself look up files.
    std::string error;
    std::shared_ptr<const void> value;
    if (auto file = FindFile(path, kind.extensions, error)) value = kind.loader(*file, std::string(path), error);
    if (!value) {
        // A loader may return null without setting an error; this keeps the message from ending in
        // nothing.
        if (error.empty()) error = "the loader returned nothing";
        const std::string message = "cannot load " + kind.name + " '" + Printable(path) + "': " + error;
        if (errorOut != nullptr) {
            *errorOut = message;
        } else {
            Log::Error(message);
        }
        return nullptr;
    }
    // Only successes are stored, so a failed load is tried again on the next call. If two threads
    // miss together, both load and the later store stays in the cache.
    if (kind.cached) {
        std::lock_guard lock(s.mutex);
        s.cache[{type, std::string(path)}] = value;
    }
    return value;
}

void Resources::ClearCache() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // Only the cache's own references are dropped; resources that callers still hold live on.
    s.cache.clear();
}

std::shared_ptr<const Template> AssetLoader<Template>::Load(const std::string& path, std::string& error) {
    return Resources::Load<Template>(path, error);
}

}  // namespace engine
