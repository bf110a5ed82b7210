#pragma once
// Turns a slot's attachment into triangles in skeleton space, through its bone's transform.
#include <cstdint>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/RenderContext.h"

namespace engine {

// Appends the attachment's triangles; image attachments get uvs with (0, 0) at the image's top left.
// `outline` is scratch space, kept by the caller so drawing every frame does not allocate.
void AppendAttachmentMesh(const Bone& bone, const AttachmentData& attachment, const Color& color,
                          std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices,
                          std::vector<Vec2>& outline);

}  // namespace engine
