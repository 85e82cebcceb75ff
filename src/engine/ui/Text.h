#pragma once
// Interface text: one font (found with fontconfig by the window backend), a size, a colour,
// an alignment in the rectangle, wrapping, and rich-text tags <b>, <size=N>, <color=#RRGGBB(AA)>.
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyleRun {
    std::string text;
    float size = 14;
    Color color;
    bool bold = false;
    bool hasColor = false;
};

// The runs of a rich text; unknown or unclosed tags stay as they are.
std::vector<TextStyleRun> ParseRichText(const std::string& text, float baseSize, bool baseBold, bool rich);

// C-style number formats the game shows: "N0" (1,234,567), "N2", "F1", "D3" (007), "" (plain).
std::string FormatNumber(double value, const std::string& format);

class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    int fontSize = 14;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // horizontal overflow: wrap, or run past the rectangle
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;

    void Configure(const nlohmann::json& settings) override;
    void Draw(UIDrawer& drawer) override;
    Vector2 PreferredSize() override;

    // A laid out piece of a line, in the rectangle's space.
    struct Piece {
        std::string text;
        Rect box;
        Color color;
        float size;
        bool bold;
    };
    // Lays the text out in `area` (own space) with `pixelsPerUnit` screen pixels per unit.
    std::vector<Piece> Layout(const Rect& area, float pixelsPerUnit, int size) const;
    // Size of the laid out text block.
    Vector2 Measure(float maxWidth, float pixelsPerUnit, int size) const;

private:
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, height = 0;
    };
    std::vector<Line> BreakLines(float maxWidth, float ppu, int size) const;

    // The last frame's layout, reused while nothing it depends on has changed.
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        bool bold = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = false, wrap = false, bestFit = false;
        int minSize = 0, maxSize = 0;
        float lineSpacing = 0;
        Color color;
        float x = 0, y = 0, width = 0, height = 0, ppu = 0;
        const void* device = nullptr;
    };
    struct CachedRun {
        Vector2 quad[4];
        Color color;
        bool ownColor = false;  // a colour of its own from a tag; else the text's colour as it is now
        std::string text;
        int px = 0;
        bool bold = false;
        uint64_t key = 0;  // names the rendered run; new with every layout
    };
    LayoutKey layoutKey_;
    bool layoutValid_ = false;
    std::vector<CachedRun> runs_, previousRuns_;
    // The preferred size, kept while the text and its style stay.
    struct PreferredKey {
        std::string text;
        int fontSize = 0;
        bool bold = false, richText = false, wrap = false;
        float lineSpacing = 0;
        const void* device = nullptr;
    };
    PreferredKey preferredKey_;
    Vector2 preferred_;
    bool preferredValid_ = false;
};

} // namespace engine
