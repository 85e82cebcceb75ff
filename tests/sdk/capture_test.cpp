// Pictures: PNG encoding, checked decoding of downloaded pictures, and the screen capture source.
#include "sdk/capture/ScreenCapture.h"
#include "support/EngineFixture.h"

using namespace sdk::capture;

namespace {

// Builds small pictures in memory and sends them through EncodePng, DecodePicture and
// CaptureScreen, checking the pixels that come back and the reason given for a refusal. Checker
// makes the valid pictures, while PngHeader makes bytes that only claim a size. CaptureScreen
// takes its frame from the source last given to SetFrameSource, which outlives a test, so the
// fixture clears it in TearDown.
Image Checker(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red follows the parity of x + y, green the column and blue the row, so swapped axes
            // or channels would change the bytes. From column 26 on, x * 10 wraps round in its
            // byte, which does not matter where only the size is tested.
            bool dark = (x + y) % 2 == 0;
            img.rgba.insert(img.rgba.end(), {uint8_t(dark ? 20 : 230), uint8_t(x * 10), uint8_t(y * 10), 255});
        }
    return img;
}

// A PNG whose header claims a size; the rest is not a real picture.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first: 60000 becomes 0, 0, 234, 96.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    // Completes the 13 header bytes with 8 bits per channel, colour type 6 (RGBA) and three zeros;
    // the last four zeros fill the place of the checksum.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

TEST(Capture, APictureSurvivesPngEncodingAndDecoding) {
    Image img = Checker(7, 5);
    std::vector<uint8_t> png = EncodePng(img);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::string why;
    auto back = DecodePicture(png, {}, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->rgba, img.rgba);
    EXPECT_EQ(Describe(*back), "Image 7x5 RGBA");
}

TEST(Capture, PicturesOutsideTheLimitsOrFormatsAreRefusedBeforeDecoding) {
    std::vector<uint8_t> png = EncodePng(Checker(40, 30));
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    std::vector<uint8_t> svg(std::begin("<svg xmlns='http://www.w3.org/2000/svg'/>"), std::end("<svg xmlns='http://www.w3.org/2000/svg'/>"));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PictureLimits limits;
        const char* reason;
    };
    const Case cases[] = {
        {"wider than the cap", png, {39, 100}, "larger than"},
        {"taller than the cap", png, {100, 29}, "larger than"},
        {"a header claiming 60000 x 60000", PngHeader(60000, 60000), {}, "larger than"},
        {"no pixels", PngHeader(0, 10), {}, "no pixels"},
        {"half a PNG", truncated, {}, "does not decode"},
        {"a GIF", gif, {}, "not a PNG or JPEG"},
        {"an SVG", svg, {}, "not a PNG or JPEG"},
        {"nothing", {}, {}, "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodePicture(c.bytes, c.limits, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // The limits are inclusive: exactly 40 x 30 passes, while a cap of 39 or 29 was refused above.
    EXPECT_TRUE(DecodePicture(png, {40, 30}));
}

TEST(Capture, AnImageWhosePixelsDoNotMatchItsSizeIsNotEncoded) {
    Image bad = Checker(4, 4);
    // A 4 x 4 RGBA picture needs 64 bytes, so 10 cannot match its size.
    bad.rgba.resize(10);
    EXPECT_TRUE(EncodePng(bad).empty());
}

class CaptureScreenTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        SetFrameSource({});
        EngineFixture::TearDown();
    }
};

TEST_F(CaptureScreenTest, TheHeadlessBackendHasNoFrameAndASourceGivesOne) {
    EXPECT_FALSE(CaptureScreen());
    SetFrameSource([](Image& out) {
        out = Checker(3, 2);
        return true;
    });
    auto shot = CaptureScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 3);
    // Returning true is not enough: 5 x 5 would need 100 bytes of pixels and none are given, so
    // the frame is rejected.
    SetFrameSource([](Image& out) {
        out.width = 5;
        out.height = 5;  // no pixels to go with it
        return true;
    });
    EXPECT_FALSE(CaptureScreen());
}

} // namespace
