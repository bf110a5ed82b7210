#pragma once
// The drawing state of an immediate-mode line list: the engine's built-in unlit, vertex-coloured
// line pass, alpha-blended over what is behind it, with no culling and no depth writes. Made at run
// time by the code that draws; never saved with content nor listed among a scene's materials.
#include <cstdint>

namespace engine {
class ImmediateLines;
}

namespace quorvin {

enum class BlendFactor : std::int32_t { Zero, One, SrcAlpha, OneMinusSrcAlpha };

struct LineListMaterial {
    BlendFactor srcBlend = BlendFactor::SrcAlpha;
    BlendFactor dstBlend = BlendFactor::OneMinusSrcAlpha;
    bool cull = false;
    bool zWrite = false;
    bool transient = true;

    static constexpr int kPassCount = 1;

    // Makes `pass` current for the vertices that follow: opens a line list on `lines`. The material
    // has one pass; any other index is refused (false) and opens nothing.
    bool SetPass(int pass, engine::ImmediateLines& lines) const;
};

}  // namespace quorvin
