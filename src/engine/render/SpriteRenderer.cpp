/*
 * Gives the sprite's enum values their names and binds its editable properties to keys, private
 * members included. The cached texture and its path are left out, since LoadedTexture works them
 * out from texture_.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

const EnumInfo& DescribeEnum(Material) {
    static const EnumInfo info{"Material", {{"Default", 0}, {"Flash", 1}}};
    return info;
}

const EnumInfo& DescribeEnum(SpriteShape) {
    // The numbers must match the order of the enumerators in SpriteShape, so a shape inserted in
    // the middle shifts those after it.
    static const EnumInfo info{"SpriteShape",
                               {{"Rect", 0}, {"RoundedRect", 1}, {"Circle", 2}, {"Ellipse", 3}, {"Triangle", 4},
                                {"Capsule", 5}, {"Polygon", 6}}};
    return info;
}

const EnumInfo& DescribeEnum(SpriteDrawMode) {
    static const EnumInfo info{"SpriteDrawMode", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}}};
    return info;
}

void SpriteRenderer::Fields(FieldList& f) {
    f.Add("shape", shape_);
    f.Add("texture", texture_);
    f.Add("drawMode", drawMode_);
    f.Add("size", size_);
    f.Add("color", color_);
    f.Add("material", material_);
    f.Add("sortingOrder", sortingOrder);
    f.Add("flipX", flipX_);
    f.Add("cornerRadius", cornerRadius);
    f.Add("sliceBorder", sliceBorder);
    f.Add("pixelsPerUnit", pixelsPerUnit);
    f.Add("tileSize", tileSize);
    f.Add("polygon", polygon);
}

}  // namespace engine
