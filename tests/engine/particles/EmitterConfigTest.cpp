/*
 * Checks how a particle description in property list form becomes an EmitterConfig and then a
 * ParticleEmitter. The helpers make the input on the spot: pictures as PNG bytes, compressed or
 * base64 encoded where needed, and plists written to a temporary folder. The fixture's load()
 * sends such a file through the shared EmitterConfigCache, and the tests then compare fields, the
 * chosen texture and the captured log lines. The cache remembers descriptions by path, so cases
 * within a test use different file names and the fixture empties the cache after each test.
 */
#include "engine/particles/EmitterConfig.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Dictionary.h"
#include "engine/core/Random.h"
#include "engine/formats/PropertyList.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/particles/ParticleFixture.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using testing::integer;
using testing::LogCapture;
using testing::plist;
using testing::real;
using testing::str;

// Folders are created first because an output stream does not create them. The stream is a
// temporary that closes at the end of its statement, so the file is complete on return and can be
// loaded at once.
void writeFile(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// PNG file bytes of a w × h picture in one colour.
std::string pngBytes(const std::string& dir, int w, int h) {
    // Four bytes per pixel, all 200, so a 2 × 3 picture fills 24 bytes. Each call overwrites
    // tmp.png, whose earlier content has already been returned.
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    const std::string path = dir + "tmp.png";
    EXPECT_TRUE(img.savePng(path));
    return readFile(path);
}

// Compressed as gzip, or as a bare zlib stream when `zlibHeader` is set.
std::string gzip(const std::string& data, bool zlibHeader = false) {
    z_stream zs;
    // Zeroed allocator fields tell zlib to use its own memory functions, so this has to happen
    // before deflateInit2 reads them.
    std::memset(&zs, 0, sizeof zs);
    // MAX_WBITS is 15. As it stands it asks for a zlib header, while adding 16 asks for a gzip
    // header and trailer.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, zlibHeader ? MAX_WBITS : 16 + MAX_WBITS, 8,
                 Z_DEFAULT_STRATEGY);
    // The bound is taken from the initialised stream. With that much room a single deflate call
    // with Z_FINISH can complete, so no output loop is needed.
    std::string out(deflateBound(&zs, data.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Takes three bytes as one 24-bit number and writes it as four 6-bit digits. The bytes 1f 8b 08,
// with which a gzip stream starts, split into 7, 56, 44 and 8 and come out as H4sI.
std::string base64(const std::string& data) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        // Without the cast a byte of 128 or more would be negative where char is signed, and its
        // sign bits would spoil the digits before it.
        const unsigned v = static_cast<unsigned char>(data[i]) << 16 |
                           static_cast<unsigned char>(data[i + 1]) << 8 |
                           static_cast<unsigned char>(data[i + 2]);
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
    }
    if (i < data.size()) {
        // One byte left over gives two digits and two equals signs, two bytes give three digits
        // and one. The absent bytes count as zero bits.
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += {digits[v >> 18], digits[(v >> 12) & 63]};
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Every key of the format, each with its own value.
std::string fullDescription(const std::string& textureName) {
    // Related keys get different values, such as 5 and -40 for the two gravity parts, so a reader
    // that mixes them up fails. The emissionRate of 9999 does not fit 120 particles living 1.5
    // seconds, so using it would show.
    return plist({
        {"angle", real(80)},
        {"angleVariance", real(12)},
        {"blendFuncDestination", integer(1)},
        {"blendFuncSource", integer(770)},
        {"configName", str("spark")},
        {"duration", real(2.5)},
        {"emitterType", real(0)},
        {"finishColorAlpha", real(0.1)},
        {"finishColorBlue", real(0.2)},
        {"finishColorGreen", real(0.3)},
        {"finishColorRed", real(0.4)},
        {"finishColorVarianceAlpha", real(0.01)},
        {"finishColorVarianceBlue", real(0.02)},
        {"finishColorVarianceGreen", real(0.03)},
        {"finishColorVarianceRed", real(0.04)},
        {"finishParticleSize", real(3)},
        {"finishParticleSizeVariance", real(1)},
        {"gravityx", real(5)},
        {"gravityy", real(-40)},
        {"maxParticles", real(120)},
        {"maxRadius", real(90)},
        {"maxRadiusVariance", real(9)},
        {"minRadius", real(-1)},
        {"minRadiusVariance", real(2)},
        {"particleLifespan", real(1.5)},
        {"particleLifespanVariance", real(0.25)},
        {"positionType", integer(1)},
        {"radialAccelVariance", real(6)},
        {"radialAcceleration", real(-7)},
        {"rotatePerSecond", real(45)},
        {"rotatePerSecondVariance", real(4)},
        {"rotationEnd", real(270)},
        {"rotationEndVariance", real(27)},
        {"rotationIsDir", "<true/>"},
        {"rotationStart", real(10)},
        {"rotationStartVariance", real(1)},
        {"sourcePositionVariancex", real(11)},
        {"sourcePositionVariancey", real(22)},
        {"sourcePositionx", real(160)},
        {"sourcePositiony", real(240)},
        {"speed", real(300)},
        {"speedVariance", real(30)},
        {"startColorAlpha", real(1)},
        {"startColorBlue", real(0.9)},
        {"startColorGreen", real(0.8)},
        {"startColorRed", real(0.7)},
        {"startColorVarianceAlpha", real(0.05)},
        {"startColorVarianceBlue", real(0.06)},
        {"startColorVarianceGreen", real(0.07)},
        {"startColorVarianceRed", real(0.08)},
        {"startParticleSize", real(16)},
        {"startParticleSizeVariance", real(4)},
        {"tangentialAccelVariance", real(8)},
        {"tangentialAcceleration", real(9)},
        {"textureFileName", str(textureName)},
        {"textureImageData", str("")},
        {"yCoordFlipped", integer(-1)},
        {"emissionRate", real(9999)},
    });
}

// Field by field: the record has padding, so comparing its bytes could fail on garbage.
bool sameParticle(const Particle& a, const Particle& b, EmitterMode mode) {
    // Only the motion fields of the given mode are compared, so the caller has to pass the mode
    // both emitters run in. Velocity counts as a gravity field here.
    const bool motion = mode == EmitterMode::Gravity
                            ? a.velocity == b.velocity &&
                                  a.gravity.radialAccel == b.gravity.radialAccel &&
                                  a.gravity.tangentialAccel == b.gravity.tangentialAccel
                            : a.radial.angle == b.radial.angle &&
                                  a.radial.radiansPerSecond == b.radial.radiansPerSecond &&
                                  a.radial.radius == b.radial.radius &&
                                  a.radial.deltaRadius == b.radial.deltaRadius;
    return motion && a.offset == b.offset && a.anchor == b.anchor && a.size == b.size &&
           a.deltaSize == b.deltaSize && a.rotation == b.rotation &&
           a.deltaRotation == b.deltaRotation && a.timeToLive == b.timeToLive && a.id == b.id &&
           a.fresh == b.fresh;
}

// Gives each test a folder of its own and a cache that holds nothing from the test before. The
// cache lets go of its descriptions before the base fixture is torn down.
class EmitterConfigTest : public testing::ParticleTest {
protected:
    void SetUp() override { m_dir = testing::makeTempDir("particles"); }
    void TearDown() override {
        EmitterConfigCache::shared().purge();
        testing::ParticleTest::TearDown();
    }
    // Loads a description written to `name` in the test's folder.
    EmitterConfig load(const std::string& text, const std::string& name = "e.plist") {
        // A load that returns nothing becomes a default EmitterConfig, so the test fails on its
        // field checks and not on a null pointer. The result is a copy and stays usable after a
        // purge.
        writeFile(m_dir + name, text);
        auto config = EmitterConfigCache::shared().load(m_dir + name);
        return config ? *config : EmitterConfig{};
    }
    // File names are appended directly, so this has to end in a separator for the files to land
    // inside the folder.
    std::string m_dir;
};

TEST_F(EmitterConfigTest, ReadsEveryKey) {
    // The picture lies in fx/ beside the plist and the description names it without a folder, so
    // it is found only if names are resolved against the plist's own folder.
    writeFile(m_dir + "fx/spark.png", pngBytes(m_dir, 4, 4));
    const EmitterConfig c = load(fullDescription("spark.png"), "fx/e.plist");
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.configName, "spark");
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_EQ(c.emitterType, EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c.particleLifespan, 1.5f);
    EXPECT_FLOAT_EQ(c.particleLifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.angle, 80);
    EXPECT_FLOAT_EQ(c.angleVariance, 12);
    EXPECT_FLOAT_EQ(c.speed, 300);
    EXPECT_FLOAT_EQ(c.speedVariance, 30);
    EXPECT_EQ(c.gravity, (Point{5, -40}));
    EXPECT_FLOAT_EQ(c.radialAcceleration, -7);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 6);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 9);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 8);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_EQ(c.sourcePosition, (Point{160, 240}));
    EXPECT_EQ(c.sourcePositionVariance, (Point{11, 22}));
    EXPECT_FLOAT_EQ(c.maxRadius, 90);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 9);
    EXPECT_FLOAT_EQ(c.minRadius, -1);
    EXPECT_FLOAT_EQ(c.minRadiusVariance, 2);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 4);
    EXPECT_FLOAT_EQ(c.startParticleSize, 16);
    EXPECT_FLOAT_EQ(c.startParticleSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.finishParticleSize, 3);
    EXPECT_FLOAT_EQ(c.finishParticleSizeVariance, 1);
    EXPECT_FLOAT_EQ(c.rotationStart, 10);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 1);
    EXPECT_FLOAT_EQ(c.rotationEnd, 270);
    EXPECT_FLOAT_EQ(c.rotationEndVariance, 27);
    EXPECT_EQ(c.startColor, (Color4F{0.7f, 0.8f, 0.9f, 1}));
    EXPECT_EQ(c.startColorVariance, (Color4F{0.08f, 0.07f, 0.06f, 0.05f}));
    EXPECT_EQ(c.finishColor, (Color4F{0.4f, 0.3f, 0.2f, 0.1f}));
    EXPECT_EQ(c.finishColorVariance, (Color4F{0.04f, 0.03f, 0.02f, 0.01f}));
    EXPECT_EQ(c.blend, BlendFunc::additive());
    EXPECT_EQ(c.positionType, PositionType::Relative);
    EXPECT_EQ(c.textureFileName, "spark.png");
    ASSERT_TRUE(c.texture);  // relative to the plist's folder
    EXPECT_EQ(c.texture->getPixelsWide(), 4);

    // The emitter takes the description; the rate is derived, never read.
    RefPtr<ParticleEmitter> e = ParticleEmitter::create(m_dir + "fx/e.plist");
    ASSERT_TRUE(e);
    // 120 particles divided by a life of 1.5 s gives 80 per second.
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 80.0f);
    EXPECT_FLOAT_EQ(e->getAngle(), 80.0f);
    EXPECT_EQ(e->getSourcePosition(), (Point{0, 0}));  // the editor's stage position is ignored
    // Compares pointers: loading the file again must reuse the texture, not make a second one.
    EXPECT_EQ(e->getTexture(), c.texture.get());
}

TEST_F(EmitterConfigTest, MissingKeysTakeTheDefaults) {
    LogCapture logs;
    // An empty dictionary is a valid description. Its limit of 0 means nothing would be emitted,
    // and its duration of -1 means no end.
    const EmitterConfig c = load(plist({}));
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.maxParticles, 0);
    EXPECT_FLOAT_EQ(c.duration, -1);
    EXPECT_EQ(c.blend, BlendFunc::alpha());
    EXPECT_EQ(c.startColor, (Color4F{0, 0, 0, 0}));
    EXPECT_EQ(c.positionType, PositionType::Free);
    EXPECT_FALSE(c.texture);
    EXPECT_TRUE(logs.mentions("no particle picture"));
}

TEST_F(EmitterConfigTest, WrongValuesFallBackAndAreLogged) {
    struct Case {
        const char* key;
        std::string value;
        const char* logged;  // null: accepted silently
        std::function<bool(const EmitterConfig&)> check;
    };
    // Each case writes a plist with this single key, so everything else stays at its default.
    // Counts are clamped: 3000000 becomes 20000. A word that is not a number gives the key's
    // default, -1 for duration, but an empty real element counts as 0. A lone blendFuncSource is
    // paired with the default destination 771, and an invalid source makes the whole pair fall
    // back to alpha.
    const Case cases[] = {
        // Some editors write every value as a string.
        {"maxParticles", str("5"), nullptr, [](auto& c) { return c.maxParticles == 5; }},
        {"speed", str(" -2.5e1\n"), nullptr, [](auto& c) { return c.speed == -25; }},
        {"rotationIsDir", str("1"), nullptr, [](auto& c) { return c.rotationIsDir; }},
        {"speed", str("0x10"), "not a number", [](auto& c) { return c.speed == 0; }},
        {"maxParticles", real(-3), "out of range", [](auto& c) { return c.maxParticles == 0; }},
        // Millions would cost hundreds of megabytes once emitted.
        {"maxParticles", integer(3000000), "out of range (0 to 20000)",
         [](auto& c) { return c.maxParticles == 20000; }},
        {"duration", str("soon"), "not a number", [](auto& c) { return c.duration == -1; }},
        {"duration", "<real></real>", nullptr, [](auto& c) { return c.duration == 0; }},
        {"speed", "<real>fast</real>", "not a number", [](auto& c) { return c.speed == 0; }},
        {"speed", "<true/>", nullptr, [](auto& c) { return c.speed == 1; }},
        {"emitterType", real(3), "unknown value",
         [](auto& c) { return c.emitterType == EmitterMode::Gravity; }},
        {"emitterType", integer(1), nullptr,
         [](auto& c) { return c.emitterType == EmitterMode::Radius; }},
        {"positionType", integer(2), nullptr,
         [](auto& c) { return c.positionType == PositionType::Grouped; }},
        {"positionType", real(0.5), "unknown value",
         [](auto& c) { return c.positionType == PositionType::Free; }},
        {"rotationIsDir", integer(2), nullptr, [](auto& c) { return c.rotationIsDir; }},
        {"rotationIsDir", "<false/>", nullptr, [](auto& c) { return !c.rotationIsDir; }},
        {"blendFuncSource", integer(5), "not a valid pair",
         [](auto& c) { return c.blend == BlendFunc::alpha(); }},
        {"blendFuncSource", integer(1), nullptr,  // 1/771 on a straight-alpha picture
         [](auto& c) { return c.blend == BlendFunc::alpha(); }},
        {"blendFuncSource", integer(774), nullptr,
         [](auto& c) {
             return c.blend == BlendFunc{774, 771};
         }},
        {"textureFileName", real(3), "not a string",
         [](auto& c) { return c.textureFileName.empty(); }},
    };
    int n = 0;
    for (const Case& k : cases) {
        LogCapture logs;
        // The running number gives each case its own path; with a shared one the cache would hand
        // back the first case's description.
        const EmitterConfig c =
            load(plist({{k.key, k.value}}), "case" + std::to_string(n++) + ".plist");
        EXPECT_TRUE(k.check(c)) << k.key << " = " << k.value;
        if (k.logged) {
            EXPECT_TRUE(logs.mentions(k.logged)) << k.key << " = " << k.value;
            EXPECT_TRUE(logs.mentions(k.key)) << k.key;
        } else {
            // These plists name no usable picture, which is itself logged, so silence is tested as
            // the key not being mentioned and not as an empty log.
            EXPECT_FALSE(logs.mentions(k.key)) << k.key << " = " << k.value;
        }
    }
}

TEST_F(EmitterConfigTest, EmbeddedPictureWinsOverTheFile) {
    // The file is 4 pixels wide and the embedded picture 2, so the width alone tells which of them
    // was used.
    writeFile(m_dir + "file.png", pngBytes(m_dir, 4, 4));
    const std::string png = pngBytes(m_dir, 2, 3);
    std::string wrapped = base64(gzip(png));
    ASSERT_EQ(wrapped.rfind("H4sI", 0), 0u);
    // Ten digits are two groups of four and half of a third, so the break falls inside a group and
    // the decoder has to skip white space there too.
    wrapped.insert(10, "\n   ");  // exporters wrap long lines
    struct Case {
        std::string data;
        int width;           // of the texture chosen
        const char* logged;  // null: nothing logged
    };
    // Embedded data that cannot be used is logged and the file picture takes its place. The 40 MiB
    // of zeros compress to little but pass the limit when inflated. The TIFF text is given its
    // length of 18 because it contains a zero byte. The broken gzip text is joined from two
    // strings because the b of "broken" would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {wrapped, 2, nullptr},
        {base64(png), 2, nullptr},  // not compressed
        {base64(gzip(png, true)), 2, nullptr},
        // Far more than any picture: refused before it is all in memory.
        {base64(gzip(std::string(40u << 20, '\0'), true)), 4, "inflates past 32 MiB"},
        {base64(gzip(std::string("II*\0rest-of-a-tiff", 18))), 4, "TIFF"},
        {base64("GIF89a..."), 4, "not a PNG"},
        {"@@not base64@@", 4, "not valid base64"},
        {base64(std::string("\x1f\x8b", 2) + "broken"), 4, "not valid gzip"},
    };
    int n = 0;
    for (const Case& k : cases) {
        LogCapture logs;
        const EmitterConfig c =
            load(plist({{"textureFileName", str("file.png")}, {"textureImageData", str(k.data)}}),
                 "embedded" + std::to_string(n++) + ".plist");
        ASSERT_TRUE(c.texture) << n;
        EXPECT_EQ(c.texture->getPixelsWide(), k.width) << n;
        if (k.logged) {
            EXPECT_TRUE(logs.mentions(k.logged)) << n;
        } else {
            EXPECT_TRUE(logs.lines.empty()) << n;
        }
    }

    LogCapture logs;
    const EmitterConfig none = load(plist({{"textureFileName", str("absent.png")}}), "none.plist");
    EXPECT_FALSE(none.texture);
    EXPECT_TRUE(logs.mentions("no particle picture"));
}

TEST_F(EmitterConfigTest, DictionaryBuiltEmitterEqualsFileBuilt) {
    writeFile(m_dir + "fx/spark.png", pngBytes(m_dir, 4, 4));
    writeFile(m_dir + "fx/e.plist", fullDescription("spark.png"));
    auto fromFile = EmitterConfigCache::shared().load(m_dir + "fx/e.plist");
    ASSERT_TRUE(fromFile);
    Dictionary* dict = PropertyList::dictionaryFromFile(m_dir + "fx/e.plist");
    ASSERT_NE(dict, nullptr);
    // Scripts add their own keys to such dictionaries; unknown keys are ignored.
    dict->setString("0.500000", "interval");
    // A dictionary has no path of its own, so the folder for resolving spark.png is passed in
    // separately.
    const EmitterConfig fromDict = EmitterConfig::fromDictionary(*dict, m_dir + "fx/", "dict");
    EXPECT_TRUE(fromDict == *fromFile);

    RefPtr<ParticleEmitter> a = ParticleEmitter::create(m_dir + "fx/e.plist");
    RefPtr<ParticleEmitter> b = ParticleEmitter::createWithDictionary(dict, m_dir + "fx/");
    // One generator per emitter, both with the same seed. Sharing one would give each emitter only
    // part of the sequence.
    Random ra(3), rb(3);
    a->setRandom(&ra);
    b->setRandom(&rb);
    // 45 frames are 0.75 s and no life is shorter than 1.25 s, so at 80 per second some 60
    // particles are alive to be compared.
    for (int f = 0; f < 45; ++f) {
        a->update(1.0f / 60);
        b->update(1.0f / 60);
    }
    // Equal counts make the index below valid for both pools, and a count above zero keeps the
    // loop from passing without a comparison.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    ASSERT_GT(a->getParticleCount(), 0u);
    for (std::size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_TRUE(sameParticle(a->particles()[i], b->particles()[i], a->getEmitterMode()))
            << "particle " << i;
    }
}

TEST_F(EmitterConfigTest, MalformedFileGivesAnEmitterThatNeverEmits) {
    for (const char* text : {"<plist><dict><key>maxParticles</key></dict></plist>",
                             "<plist><array/></plist>", "{\"maxParticles\": 10}"}) {
        LogCapture logs;
        // The texts are 51, 23 and 20 characters long, so the length gives each a file name of its
        // own.
        const std::string name = "bad" + std::to_string(std::strlen(text)) + ".plist";
        writeFile(m_dir + name, text);
        RefPtr<ParticleEmitter> e = ParticleEmitter::create(m_dir + name);
        ASSERT_TRUE(e) << text;
        EXPECT_FALSE(e->isDescriptionValid());
        for (int f = 0; f < 120; ++f) e->update(1.0f / 60);
        EXPECT_EQ(e->getParticleCount(), 0u);
        EXPECT_TRUE(logs.mentions("malformed")) << text;
        EXPECT_TRUE(logs.mentions(name)) << text;
    }

    // A file that is not there gives no emitter at all, unlike a malformed one, which gives an
    // emitter that stays empty.
    LogCapture logs;
    EXPECT_EQ(ParticleEmitter::create(m_dir + "missing.plist"), nullptr);
    EXPECT_TRUE(logs.mentions("missing.plist"));
    EXPECT_EQ(ParticleEmitter::createWithDictionary(nullptr), nullptr);
}

TEST_F(EmitterConfigTest, FilesAreReadOnce) {
    writeFile(m_dir + "once.plist", plist({{"maxParticles", integer(3)}}));
    auto first = EmitterConfigCache::shared().load(m_dir + "once.plist");
    writeFile(m_dir + "once.plist", plist({{"maxParticles", integer(9)}}));
    // Compares the handles: the file now says 9, but the same object comes back until the cache is
    // purged.
    EXPECT_EQ(EmitterConfigCache::shared().load(m_dir + "once.plist"), first);
    EmitterConfigCache::shared().purge();
    EXPECT_EQ(EmitterConfigCache::shared().load(m_dir + "once.plist")->maxParticles, 9);
}

}  // namespace
}  // namespace engine
