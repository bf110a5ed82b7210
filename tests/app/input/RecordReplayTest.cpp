// A play recorded in the window replays headless frame for frame with the same --dt, and the
// scripted input format's errors name the file and line.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/boot/App.h"
#include "app/input/InputRecorder.h"
#include "app/input/InputScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "tests/support/TestWorld.h"

namespace {

// Plays the player: pushes mouse events into SDL's queue at fixed frames, as a real mouse would.
class FakeMouse : public engine::Component {
public:
    static constexpr const char* kTypeName = "TestFakeMouse";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void Update(float) override {
        // The canvas has four units to a window pixel here: 540 / 4 is 135, and 1695 / 4 is
        // 423.75, rounded to 424.
        const auto frame = world().frameCount();
        // The start button's centre: canvas (540, 1695) in a 270 x 480 window.
        if (frame == 5) Button(SDL_MOUSEBUTTONDOWN, 135, 424);
        // The move goes 15 pixels right and 4 up, which is 60 by 16 canvas units, and the release
        // below happens at the same spot.
        if (frame == 7) Motion(150, 420);
        if (frame == 9) Button(SDL_MOUSEBUTTONUP, 150, 420);
    }

private:
    static void Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // A motion event carries a mask of the buttons held, so this one reads as a drag with the
        // left button down, not as a hover.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
};

// The runs share every setting but the host and the capture folder, so a difference in their
// frames comes from the input or the host. Sixteen frames at 1/30 s are about 0.53 s of play, and
// the release at frame 9 leaves seven more in which its effect can show.
app::AppOptions Options(const std::filesystem::path& dir, bool headless, const char* captureName) {
    app::AppOptions o;
    o.headless = headless;
    o.dt = 1.0f / 30.0f;
    o.frames = 16;
    o.width = 270;
    o.height = 480;
    o.sizeGiven = true;
    o.dataDir = dir / "data";
    o.assets = std::filesystem::path(QUORVIN_SOURCE_ASSETS);
    o.captureDir = dir / captureName;
    o.logLevel = engine::LogLevel::Warning;
    return o;
}

// Frame 7 is read from frame_000007.png. A file that does not load is recorded as a failure and
// gives an empty image, since a fatal assertion cannot be used in a function that returns a value.
engine::PixelImage Frame(const std::filesystem::path& dir, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    engine::PixelImage image;
    std::string error;
    EXPECT_TRUE(engine::LoadPngPixels((dir / name).string(), image, error)) << error;
    return image;
}

// Three runs are compared: a window played by FakeMouse and recorded, a headless replay of that
// recording, and a headless run without input. The last one proves that the input changes the
// picture, as two runs that both ignored it would match as well.
TEST(RecordReplay, RecordedWindowPlayReplaysHeadlessFrameForFrame) {
    testing_support::TempDir dir;
    // The dummy drivers let the windowed run work without a screen or sound device. They are set
    // before the first App is made, because SDL reads them when its subsystems start.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::ComponentRegistry::Instance().Register<FakeMouse>();
    const std::filesystem::path record = dir.path() / "play.jsonl";

    app::AppOptions recording = Options(dir.path(), false, "window");
    recording.record = record;
    {
        // The block destroys the App, with all it owns, before the recording is read back.
        app::App window(recording);
        // The mouse joins only after the demo has booted, and a failed demo boot is passed on with
        // its error. The two later runs set no such boot, so no FakeMouse pushes events there and
        // the replay gets its input from the file alone.
        window.SetBoot([](app::App& a, std::string& error) {
            if (!app::BootDemo(a, error)) return false;
            a.world().CreateNode("Mouse").AddComponent<FakeMouse>();
            return true;
        });
        ASSERT_EQ(window.Run(), 0);
    }
    std::ifstream in(record);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // One line each for the press, the move and the release.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;

    app::AppOptions replaying = Options(dir.path(), true, "replay");
    replaying.input = record;
    {
        app::App replay(replaying);
        ASSERT_EQ(replay.Run(), 0);
    }
    app::AppOptions untouched = Options(dir.path(), true, "untouched");
    {
        app::App plain(untouched);
        ASSERT_EQ(plain.Run(), 0);
    }

    // Captured frames are numbered from 1. The pixels are compared byte for byte, without a
    // tolerance, so even a shift of one step in when an event arrives would show if it changed the
    // picture.
    for (int frame = 1; frame <= 16; ++frame) {
        SCOPED_TRACE(frame);
        const engine::PixelImage a = Frame(dir.path() / "window", frame);
        const engine::PixelImage b = Frame(dir.path() / "replay", frame);
        ASSERT_EQ(a.width, b.width);
        EXPECT_TRUE(a.rgba == b.rgba) << "the replay drew frame " << frame << " differently";
    }
    // The click changed the counter text and flashed the star: without the input the end differs.
    EXPECT_FALSE(Frame(dir.path() / "replay", 16).rgba == Frame(dir.path() / "untouched", 16).rgba);
}

// What the script holds, read to its end.
std::vector<app::ScriptEvent> Events(app::InputScript& script) {
    std::vector<app::ScriptEvent> events;
    std::string error;
    while (script.upcoming()) {
        // The event is copied out before Advance moves the script on to the next one.
        events.push_back(*script.upcoming());
        if (!script.Advance(error)) ADD_FAILURE() << error;
    }
    return events;
}

TEST(InputScript, ReadsEventsAndTapsAndNamesTheLineOfAnError) {
    app::InputScript script;
    std::string error;
    ASSERT_TRUE(app::InputScript::Parse("# a comment\n{\"t\": 1.5, \"type\": \"down\", \"x\": 540, \"y\": 1500}\n\n"
                                        "{\"t\": 2, \"type\": \"drag\", \"x\": 560, \"y\": 1500, \"id\": 2}\n"
                                        "{\"t\": 3.0, \"tap\": \"StartBtn\"}\n",
                                        "play.jsonl", script, error))
        << error;
    const std::vector<app::ScriptEvent> events = Events(script);
    // The comment and the blank line yield no events, so five lines of text give three.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[1].position, engine::Vec2(560, 1500));
    EXPECT_EQ(events[2].tap, "StartBtn");

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"t\": 1, \"type\": \"down\", \"x\": 1}", "play.jsonl:1: missing \"y\""},
        {"{\"t\": 1, \"type\": \"hover\", \"x\": 1, \"y\": 1}", "play.jsonl:1: \"type\" must be down, drag or up"},
        {"\n{\"t\": \"soon\", \"tap\": \"A\"}", "play.jsonl:2: \"t\" must be a number"},
        {"{\"t\": 2, \"tap\": \"A\"}\n{\"t\": 1, \"tap\": \"A\"}", "play.jsonl:2: \"t\" goes back in time"},
        {"{\"t\": 1, \"tap\": \"A\", \"colour\": 3}", "play.jsonl:1: unknown key \"colour\""},
        {"not json", "play.jsonl:1: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(app::InputScript::Parse(c.text, "play.jsonl", script, error));
        // Only the start of the message is fixed, so a parser's own details may follow it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(InputScript, TapPressesAndReleasesAtTheNamedElementsCentre) {
    testing_support::TestWorld tw;
    engine::Node* ui = tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "StartBtn", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [100, 1500], "sizeDelta": [300, 100]}, {"type": "Image"}]}]})");
    ASSERT_NE(ui, nullptr);
    const auto centre = app::InputScript::CanvasCentre(*tw.Find("UI/StartBtn"));
    ASSERT_TRUE(centre.has_value());
    // With anchors and pivot at zero the position is the element's corner, so the centre lies half
    // a size further on: 100 + 300 / 2 is 250, and 1500 + 100 / 2 is 1550.
    EXPECT_EQ(*centre, engine::Vec2(250, 1550));

    app::InputScript script;
    std::string error;
    // Parsing accepts a name that no node has, because names are looked up only when the tap falls
    // due. At 0.25 nothing is looked up. At exactly 0.5 the tap is due, and the error still names
    // its line.
    ASSERT_TRUE(app::InputScript::Parse("{\"t\": 0.5, \"tap\": \"Missing\"}", "s.jsonl", script, error));
    EXPECT_TRUE(script.Feed(tw.world(), 0.25, error)) << "not due yet";
    EXPECT_FALSE(script.Feed(tw.world(), 0.5, error));
    EXPECT_NE(error.find("s.jsonl:1"), std::string::npos) << error;
    EXPECT_NE(error.find("no active node named 'Missing'"), std::string::npos) << error;
}

TEST(InputScript, TapFindsTheActiveNodePastAHiddenOneOfTheSameName) {
    testing_support::TestWorld tw;
    engine::Node* ui = tw.Build(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "active": false, "children": [{"name": "OkBtn"}]},
      {"name": "OkBtn"}]})");
    ASSERT_NE(ui, nullptr);
    // The hidden OkBtn comes first in the tree and is not switched off itself, only its parent
    // Panel is. A search that checked just the node's own flag would stop at the wrong one.
    engine::Node* shown = ui->child(1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(app::InputScript::FindByName(tw.world(), "OkBtn"), shown);
    shown->SetActive(false);
    EXPECT_EQ(app::InputScript::FindByName(tw.world(), "OkBtn"), nullptr);
}

TEST(InputRecorder, LinesReadBackToTheSameEvents) {
    const engine::RawPointerEvent e{engine::PointerPhase::Drag, 3, {123.456789f, 1500.1f}};
    // The sum is 0.30000000000000004 as a double, so a line written with too few digits would read
    // back as 0.3. The checks below ask for exact equality, since a rounded time could move an
    // event to another frame.
    const double t = 0.1 + 0.2;  // a clock that no short decimal writes exactly
    const std::string line = app::InputRecorder::FormatLine(t, e);
    app::InputScript script;
    std::string error;
    ASSERT_TRUE(app::InputScript::Parse(line, "r.jsonl", script, error)) << error;
    const std::vector<app::ScriptEvent> events = Events(script);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].t, t);
    EXPECT_EQ(events[0].position, e.position);
    EXPECT_EQ(events[0].pointerId, 3);
    EXPECT_EQ(*events[0].phase, engine::PointerPhase::Drag);
}

}  // namespace
