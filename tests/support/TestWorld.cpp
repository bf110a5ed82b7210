/*
 * Gives each test a private directory as resource root and a world to build nodes in. TempDir owns
 * the files, ScopedResourceRoot swaps the global root and puts the old one back, and TestWorld
 * registers the engine components before any Build parses JSON. File, parse and instantiation
 * errors are reported as test failures, not thrown.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/builtin/RegisterEngineComponents.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvin-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. On failure
    // path_ stays empty, which the destructor checks before removing anything.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
        return;
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view contents) const {
    const std::filesystem::path file = path_ / std::filesystem::path(std::string(relative));
    std::error_code ec;
    // The error is not looked at here because a missing folder makes the open below fail, which is
    // reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file;
    return file;
}

ScopedResourceRoot::ScopedResourceRoot(const std::filesystem::path& root) : previous_(engine::Resources::Root()) {
    engine::Resources::SetRoot(root);
}

ScopedResourceRoot::~ScopedResourceRoot() { engine::Resources::SetRoot(previous_); }

TestWorld::TestWorld() { engine::RegisterEngineComponents(); }

TestWorld::~TestWorld() = default;

engine::Node* TestWorld::Build(std::string_view json, engine::Node* parent) {
    engine::Result<engine::TemplatePtr> parsed = engine::Template::Parse(json, "<test>");
    if (!parsed) {
        ADD_FAILURE() << parsed.error();
        return nullptr;
    }
    engine::Result<engine::Node*> node = engine::Instantiate(*parsed.value(), world_, parent);
    if (!node) {
        ADD_FAILURE() << node.error();
        return nullptr;
    }
    return node.value();
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world_.Step(dt);
}

// "A/B/C" looks up root "A" and then "B/C" below it; without a slash the whole path names the
// root.
engine::Node* TestWorld::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    engine::Node* root = world_.FindRoot(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

}  // namespace testing_support
