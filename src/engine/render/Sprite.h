#pragma once
// Pictures: a texture is one SVG or PNG file; a sprite is a part of a texture with a pivot, a
// pixels-per-unit scale and, for sliced images, a border. The engine core reads only the files'
// sizes; a window backend turns them into GPU textures when it first draws them.
#include "engine/render/Geometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What the root element of an SVG says: its size (width/height, else the viewBox) and our own
// data-ppu, data-pivot="x y" and data-border="l b r t".
struct SvgHeader {
    int width = 0, height = 0;
    float ppu = 100;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
};
// False when the text has no <svg> element with a size.
bool ReadSvgHeader(std::string_view text, SvgHeader& header);

class Texture {
public:
    std::filesystem::path file;
    int width = 0, height = 0;
    bool svg = false;
    // An SVG's text and header, read once when the texture is made.
    std::shared_ptr<const std::string> svgText;
    SvgHeader svgHeader;
    uint64_t id = 0;

    // Reads the size of an SVG (width/height or viewBox) or PNG file; nothing when unreadable.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file);
    // A texture with no file, drawn as plain colour (the white square of interface images).
    static std::shared_ptr<Texture> White();
};

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels of the texture, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};  // normalised
    float pixelsPerUnit = 100;
    Vector4 border;             // left, bottom, right, top in pixels

    // The size in world units.
    Vector2 bounds() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

    // A sprite by resource path ("Textures/map/map_exit"), from .svg or .png, cached; nothing (and
    // a logged error) when no such picture exists. An SVG may carry data-ppu, data-pivot="x y" and
    // data-border="l b r t" on its root element.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> tex, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    static void ClearCache();

    // Has the window get the sprite's picture ready (rasterised at about the size it will be shown,
    // and uploaded) now, while a scene or level loads, so that no frame has to. Scene objects that
    // show a sprite do it as they are made; Load alone does not (art loaded for later, such as
    // the services' pictures, costs the start nothing). Nothing happens without a window.
    static void Prepare(const Sprite& sprite);
    // The same for a picture of the interface (an image's sprite), shown at its native size.
    static void PrepareForInterface(const Sprite& sprite);
    // Load, then Prepare for the world or the interface.
    static std::shared_ptr<Sprite> LoadForWorld(const std::string& path);
    static std::shared_ptr<Sprite> LoadForInterface(const std::string& path);
};

} // namespace engine
