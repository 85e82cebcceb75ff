/*
 * Parses tagged text into styled runs, breaks them into lines, places them in a rectangle and
 * hands the result to the drawer; it also formats numbers. BreakLines does the measuring work for
 * both Measure and Layout, so sizes and drawn positions agree. Draw picks a font size, lays out
 * and stores finished quads, and repeats this only when something in the layout key differs.
 * PreferredSize keeps a separate cache of its own. Lengths are in interface units, while glyphs
 * are measured in whole pixels and divided by the pixels per unit.
 */
#include "engine/ui/Text.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

// Sizes and colours are stacks and bold is a depth, so nested tags restore the outer style when
// closed. A run takes the style current at its flush, which is why a style tag flushes before it
// changes anything: "a<b>b</b>c" gives three runs, the middle one bold.
std::vector<TextStyleRun> ParseRichText(const std::string& text, float baseSize, bool baseBold, bool rich) {
    std::vector<TextStyleRun> runs;
    std::vector<float> sizes{baseSize};
    std::vector<Color> colors;
    int boldDepth = 0;
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        TextStyleRun r;
        r.text = cur;
        r.size = sizes.back();
        r.bold = baseBold || boldDepth > 0;
        r.hasColor = !colors.empty();
        if (r.hasColor) r.color = colors.back();
        runs.push_back(r);
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    if (boldDepth > 0) --boldDepth;
                } else if (tag == "i" || tag == "/i") {
                    // no italic face; the text stays upright
                } else if (tag.rfind("size=", 0) == 0 && std::atof(tag.c_str() + 5) > 0) {
                    flush();
                    sizes.push_back(static_cast<float>(std::atof(tag.c_str() + 5)));
                } else if (tag == "/size") {
                    flush();
                    // The bottom entry is the base size and must stay, since flush reads
                    // sizes.back() even after a stray closing tag.
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) colors.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unrecognised tag adds just its "<" and scanning goes on at the next character. In
        // "<<b>" the first "<" finds the tag "<b", becomes plain text, and the real "<b>" is then
        // read.
        cur += text[i++];
    }
    flush();
    return runs;
}

std::string FormatNumber(double value, const std::string& format) {
    char kind = format.empty() ? 'G' : static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    // -1 marks a missing digit count, which F and N turn into two decimals and D into no padding.
    int digits = format.size() > 1 ? std::atoi(format.c_str() + 1) : -1;
    char buf[64];
    if (kind == 'D') {
        long long v = std::llround(value);
        // The minus sign counts towards the printf width, so a negative number gets one more
        // column: -7 with "D3" is padded to 4 and gives "-007".
        std::snprintf(buf, sizeof buf, "%0*lld", std::max(0, digits) + (v < 0 ? 1 : 0), v);
        return buf;
    }
    if (kind == 'F' || kind == 'N') {
        // A whole number without decimals (a score counting up, every frame) is written as an
        // integer: what "%.0f" writes, without its slow general path (-0 is left to it, for the sign).
        if (digits == 0 && value == std::floor(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
            *std::to_chars(buf, buf + sizeof buf - 1, static_cast<long long>(value)).ptr = '\0';
        } else {
            std::snprintf(buf, sizeof buf, "%.*f", digits < 0 ? 2 : digits, value);
        }
        std::string s = buf;
        if (kind == 'F') return s;
        size_t start = s[0] == '-' ? 1 : 0;
        size_t dot = s.find('.');
        size_t end = dot == std::string::npos ? s.size() : dot;
        // digits grouped by three from the point leftwards
        std::string out = s.substr(0, start);
        // A comma goes in where the digits left before the point are a multiple of three. For
        // 1234567, end is 7 and commas fall at i = 1 and 4, giving 1,234,567. Starting after the
        // sign keeps "-123" from becoming "-,123".
        for (size_t i = start; i < end; ++i) {
            if (i > start && (end - i) % 3 == 0) out += ',';
            out += s[i];
        }
        out += s.substr(end);
        return out;
    }
    // Other formats end here. Whole numbers below 1e15 print in full, as %g would turn 1234567
    // into 1.23457e+06; the rest get six significant digits.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(buf, sizeof buf, "%g", value);
    }
    return buf;
}

namespace {
// Keys of laid out runs, unique in the process (engines share the window's run cache).
std::atomic<uint64_t> g_nextRunKey{1};
// Counting starts at 1 because Draw uses key 0 to mark a cached run whose key is already taken.
uint64_t NextRunKey() { return g_nextRunKey++; }
} // namespace

// A missing setting keeps the present value, except raycastTarget, which goes back to false.
void Text::Configure(const nlohmann::json& s) {
    Graphic::Configure(s);
    text = s.value("text", text);
    fontSize = s.value("fontSize", fontSize);
    bold = s.value("fontStyle", std::string(bold ? "Bold" : "Normal")) == "Bold";
    richText = s.value("richText", richText);
    wrap = s.value("horizontalOverflow", std::string(wrap ? "Wrap" : "Overflow")) == "Wrap";
    lineSpacing = s.value("lineSpacing", lineSpacing);
    resizeTextForBestFit = s.value("bestFit", resizeTextForBestFit);
    resizeTextMinSize = s.value("minSize", resizeTextMinSize);
    resizeTextMaxSize = s.value("maxSize", resizeTextMaxSize);
    // The order must match TextAnchor, because the index is cast to it. An unknown name leaves the
    // alignment as it was.
    static const char* kAnchors[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    std::string a = s.value("alignment", std::string());
    for (int i = 0; i < 9; ++i)
        if (a == kAnchors[i]) alignment = static_cast<TextAnchor>(i);
    // interface texts do not catch the pointer unless asked to
    raycastTarget = s.value("raycastTarget", false);
}

// `size` is the size to lay out at, which best fit may make smaller than fontSize. Sizes from tags
// shrink in proportion: with fontSize 20 and size 10, a run of <size=40> is measured at 20.
std::vector<Text::Line> Text::BreakLines(float maxWidth, float ppu, int size) const {
    float scale = fontSize > 0 ? static_cast<float>(size) / static_cast<float>(fontSize) : 1.0f;
    auto runs = ParseRichText(text, static_cast<float>(fontSize), bold, richText);
    std::vector<Line> lines(1);
    auto measure = [&](const std::string& s, float sz, bool b) {
        // Rounds to a whole pixel size, at least 1, the same way Draw does when it renders the
        // run.
        int px = std::max(1, static_cast<int>(std::lround(sz * scale * ppu)));
        Vector2 m = MeasureText(s, px, b);
        return Vector2{m.x / ppu, m.y / ppu};
    };
    auto lineHeightOf = [&](float sz) { return measure("Hg", sz, false).y * lineSpacing; };
    auto put = [&](const std::string& word, const TextStyleRun& r, bool isSpace) {
        Line& line = lines.back();
        Vector2 m = measure(word, r.size, r.bold);
        // A word wraps only if something already stands on the line, so a word wider than maxWidth
        // overflows instead of leaving an empty line before it. The small tolerance absorbs
        // rounding in the summed widths.
        if (wrap && !isSpace && line.width > 0 && line.width + m.x > maxWidth + 0.01f) {
            // trailing spaces of the broken line take no room
            while (!line.pieces.empty() && line.pieces.back().text == " ") {
                line.width -= line.pieces.back().box.width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        // Fetched again because emplace_back may have moved the lines, leaving `line` dangling.
        Line& target = lines.back();
        if (isSpace && target.pieces.empty() && lines.size() > 1) return;  // no space at a wrapped line's start
        Piece p{word, Rect(target.width, 0, m.x, m.y), r.hasColor ? r.color : color, r.size * scale, r.bold};
        target.pieces.push_back(p);
        target.width += m.x;
        target.height = std::max(target.height, lineHeightOf(r.size));
    };
    for (auto& r : runs) {
        std::string word;
        // Runs one step past the end so that the '\0' stands in as a separator and the last word
        // is put too. A style change inside a word therefore splits it into two pieces, and a line
        // may break between them.
        for (size_t i = 0; i <= r.text.size(); ++i) {
            char c = i < r.text.size() ? r.text[i] : '\0';
            if (c == ' ' || c == '\n' || c == '\0') {
                if (!word.empty()) put(word, r, false);
                word.clear();
                if (c == ' ') put(" ", r, true);
                if (c == '\n') {
                    // A blank line gets the height of the run's size, so consecutive newlines keep
                    // their spacing.
                    if (lines.back().height == 0) lines.back().height = lineHeightOf(r.size);
                    lines.emplace_back();
                }
            } else {
                word += c;
            }
        }
    }
    // Covers lines that got no piece, such as the one after a final newline or the single line of
    // an empty text.
    for (auto& l : lines)
        if (l.height == 0) l.height = lineHeightOf(static_cast<float>(fontSize));
    return lines;
}

Vector2 Text::Measure(float maxWidth, float ppu, int size) const {
    auto lines = BreakLines(maxWidth, ppu, size);
    Vector2 out;
    for (auto& l : lines) {
        out.x = std::max(out.x, l.width);
        out.y += l.height;
    }
    return out;
}

std::vector<Text::Piece> Text::Layout(const Rect& area, float ppu, int size) const {
    auto lines = BreakLines(area.width, ppu, size);
    float total = 0;
    for (auto& l : lines) total += l.height;
    int a = static_cast<int>(alignment);
    // The enum runs row by row with three columns: MiddleRight is 5, so h = 2 (right) and v = 1
    // (middle).
    int h = a % 3, v = a / 3;
    // y grows upwards and starts at the top of the text block; each line then moves it down by its
    // height. Two lines of 20 centred in an area from 0 to 100 start at 70 and lie at 50 and 30.
    float y = v == 0 ? area.yMax() : v == 1 ? area.center().y + total / 2 : area.yMin() + total;
    std::vector<Piece> out;
    for (auto& l : lines) {
        float x = h == 0 ? area.xMin() : h == 1 ? area.center().x - l.width / 2 : area.xMax() - l.width;
        y -= l.height;
        // pieces of one style next to each other become one run
        for (auto& p : l.pieces) {
            Piece q = p;
            q.box.x += x;
            // Centres the piece in its line, so smaller text beside larger text sits at mid
            // height.
            q.box.y = y + (l.height - p.box.height) / 2;
            if (!out.empty()) {
                Piece& prev = out.back();
                if (prev.box.y == q.box.y && prev.size == q.size && prev.bold == q.bold && prev.color == q.color &&
                    std::fabs(prev.box.xMax() - q.box.x) < 0.01f) {
                    prev.text += q.text;
                    prev.box.width = q.box.xMax() - prev.box.x;
                    continue;
                }
            }
            out.push_back(q);
        }
    }
    return out;
}

Vector2 Text::PreferredSize() {
    // layout groups and size fitters ask every frame; the text is measured again only when changed
    const PreferredKey& k = preferredKey_;
    // Colour and alignment are left out of the key as they do not affect the size. The device is
    // in it because a change of device calls for measuring again.
    if (preferredValid_ && k.text == text && k.fontSize == fontSize && k.bold == bold && k.richText == richText &&
        k.wrap == wrap && k.lineSpacing == lineSpacing && k.device == RenderDevice::Current())
        return preferred_;
    // The huge width keeps words from wrapping, so only newlines split the text, and the size is
    // in units at one pixel per unit.
    preferred_ = Measure(1e9f, 1, fontSize);
    preferredKey_ = PreferredKey{text, fontSize, bold, richText, wrap, lineSpacing, RenderDevice::Current()};
    preferredValid_ = true;
    return preferred_;
}

void Text::Draw(UIDrawer& d) {
    if (text.empty()) return;
    Rect r = rectTransform()->rect();
    float ppu = d.PixelsPerUnit();
    const LayoutKey& k = layoutKey_;
    // The colour counts only where a tag gives a run its own (runs of one style are joined, and
    // a tag's colour may equal the text's): a fading text keeps its layout.
    const bool colorTags = richText && text.find("<color=") != std::string::npos;
    // Compared field by field, so that an unchanged text costs no copy.
    bool same = layoutValid_ && k.text == text && k.fontSize == fontSize && k.bold == bold && k.alignment == alignment &&
                k.richText == richText && k.wrap == wrap && k.bestFit == resizeTextForBestFit &&
                k.minSize == resizeTextMinSize && k.maxSize == resizeTextMaxSize && k.lineSpacing == lineSpacing &&
                (!colorTags || k.color == color) && k.x == r.x && k.y == r.y && k.width == r.width && k.height == r.height &&
                k.ppu == ppu && k.device == RenderDevice::Current();
    if (!same) {
        int size = fontSize;
        if (resizeTextForBestFit) {
            // Tries sizes downwards one by one and keeps the first that fits both ways. If none
            // does, the minimum is used even though the text overflows. With limits 10 and 40 and
            // a fit at 24, that is 17 measurements.
            size = resizeTextMaxSize;
            while (size > resizeTextMinSize) {
                Vector2 m = Measure(r.width, ppu, size);
                if (m.x <= r.width + 0.01f && m.y <= r.height + 0.01f) break;
                --size;
            }
        }
        // a run of the same text, size and weight keeps its key (and so its rendering) when only
        // the place or colour changed
        previousRuns_.swap(runs_);
        runs_.clear();
        auto keyFor = [&](const std::string& t, int px, bool b) {
            for (auto& old : previousRuns_)
                if (old.key != 0 && old.px == px && old.bold == b && old.text == t) {
                    uint64_t k = old.key;
                    // Two equal words in one text thus get different keys; the second takes
                    // another old run's key or a new one.
                    old.key = 0;  // one run per key
                    return k;
                }
            return NextRunKey();
        };
        for (auto& p : Layout(r, ppu, size)) {
            // Only a space left on its own is skipped; spaces joined into a run by Layout are
            // drawn with it.
            if (p.text == " ") continue;
            // the backend renders the run at the remeasured pixel size, which fixes the quad's width
            int px = std::max(1, static_cast<int>(std::lround(p.size * ppu)));
            Vector2 m = MeasureText(p.text, px, p.bold);
            Rect b{p.box.x, p.box.y, m.x / ppu, m.y / ppu};
            // Corners go from bottom left to top left, top right and bottom right.
            runs_.push_back({{{b.xMin(), b.yMin()}, {b.xMin(), b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.yMin()}},
                             p.color, colorTags, p.text, px, p.bold, keyFor(p.text, px, p.bold)});
        }
        layoutKey_ = LayoutKey{text,  fontSize, bold,      alignment, richText, wrap,    resizeTextForBestFit,
                               resizeTextMinSize, resizeTextMaxSize, lineSpacing, color, r.x, r.y, r.width,
                               r.height, ppu, RenderDevice::Current()};
        layoutValid_ = true;
    }
    // Without colour tags the present colour is used, so a fade shows even when the layout is
    // reused.
    for (auto& run : runs_) d.TextRun(run.quad, run.ownColor ? run.color : color, run.text, run.px, run.bold, run.key);
}

} // namespace engine
