/*
 * Checks the property list reader and its bridge to engine dictionaries. Text goes through parse
 * into a tree of PlistValue nodes, each with an element type and a text, entries or items, which
 * is then queried directly or turned into a Dictionary and back. A failed parse returns false and
 * puts its reason in the error string, of which the tests match a fragment.
 */
#include "engine/formats/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/String.h"
#include "tests/engine/particles/ParticleFixture.h"

namespace engine {
namespace {

using PropertyListTest = testing::ParticleTest;

TEST_F(PropertyListTest, ReadsScalarsKeepingTheirElementTypes) {
    const std::string text = testing::plist({
        {"a", "<real> 2.5 </real>"},
        {"b", "<integer>7</integer>"},
        {"c", "<real/>"},
        {"d", "<true/>"},
        {"e", "<false/>"},
        {"f", "<string> spaced &amp; kept </string>"},
        {"g", "<string><![CDATA[<raw>]]></string>"},
        {"a", "<real>3</real>"},  // a repeated key keeps its last value
    });
    PlistValue v;
    std::string error;
    ASSERT_TRUE(PropertyList::parse(text, v, error)) << error;
    ASSERT_EQ(v.type, PlistValue::Type::Dict);
    // Eight pairs went in, but the second "a" replaces the first instead of adding an entry, so
    // seven remain.
    ASSERT_EQ(v.entries.size(), 7u);
    EXPECT_EQ(v.find("a")->text, "3");
    EXPECT_EQ(v.find("b")->type, PlistValue::Type::Integer);
    // An empty real element is stored as the text 0, and true and false as 1 and 0, so these can
    // be read as numbers without a special case.
    EXPECT_EQ(v.find("c")->text, "0");
    EXPECT_EQ(v.find("d")->text, "1");
    EXPECT_EQ(v.find("e")->text, "0");
    EXPECT_EQ(v.find("f")->type, PlistValue::Type::String);
    // Blanks around a string belong to its value and are kept, while the entity is decoded. CDATA
    // is taken literally, so <raw> below is text and not an element.
    EXPECT_EQ(v.find("f")->text, " spaced & kept ");
    EXPECT_EQ(v.find("g")->text, "<raw>");
    EXPECT_EQ(v.find("missing"), nullptr);
}

TEST_F(PropertyListTest, RejectsMalformedContainers) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // A key without a value is covered in both forms: another key follows it, or the dict ends.
    // The second text holds control bytes and is recognised by its opening letters as the binary
    // format.
    const Case cases[] = {
        {"this is not xml <", "not XML"},
        {"bplist00\x01\x02", "binary"},
        {"<dict><key>a</key><real>1</real></dict>", "no <plist>"},
        {"<plist></plist>", "no value"},
        {"<plist><dict/><dict/></plist>", "more than one"},
        {"<plist><dict><key>a</key><key>b</key><real>1</real></dict></plist>", "\"a\" has no"},
        {"<plist><dict><real>1</real></dict></plist>", "has no key"},
        {"<plist><dict><key>a</key></dict></plist>", "\"a\" has no"},
        {"<plist><dict>text<key>a</key><real>1</real></dict></plist>", "stray text"},
    };
    for (const Case& k : cases) {
        PlistValue v;
        std::string error;
        EXPECT_FALSE(PropertyList::parse(k.text, v, error)) << k.text;
        EXPECT_NE(error.find(k.reason), std::string::npos) << k.text << " -> " << error;
        // A caller must not find entries of a rejected list in the output and take them for a
        // result.
        EXPECT_TRUE(v.entries.empty());
    }
}

TEST_F(PropertyListTest, IgnoresWhatFollowsTheClosingTag) {
    const std::string list = "<plist><dict><key>a</key><integer>4</integer></dict></plist>";
    // Apart from the newlines, none of these tails would be legal XML after the root element, so
    // they pass only because reading stops at the closing tag. The NUL bytes are built by count,
    // since a plain literal would end at the first one.
    for (const std::string& tail : {std::string("\n\n"), std::string(3, '\0'), std::string("<"),
                                    std::string("</dict>"), std::string("<!-- cut")}) {
        PlistValue v;
        std::string error;
        EXPECT_TRUE(PropertyList::parse(list + tail, v, error)) << error;
        ASSERT_NE(v.find("a"), nullptr);
        EXPECT_EQ(v.find("a")->text, "4");
    }
    // A fault inside the list is reported with its line.
    PlistValue v;
    std::string error;
    EXPECT_FALSE(
        PropertyList::parse("<plist>\n<dict>\n<key>a</key><real>1</rea>\n</dict>\n"
                            "</plist>",
                            v, error));
    EXPECT_NE(error.find("at line 3"), std::string::npos) << error;
    EXPECT_FALSE(
        PropertyList::parse("<plist>\n<dict>\n<key>a</key>\n<key>b</key>\n</dict>\n"
                            "</plist>",
                            v, error));
    EXPECT_NE(error.find("key \"a\" has no value at line 4"), std::string::npos) << error;
}

TEST_F(PropertyListTest, ReadsNumbersFromNumberElementsAndFromStrings) {
    using Type = PlistValue::Type;
    struct Case {
        Type type;
        const char* text;
        bool number;
        double value;
    };
    // The whole text must be one finite decimal number. Surrounding blanks, a sign and an exponent
    // are accepted, so -1.5e2 gives -150; hexadecimal, a trailing unit, nan and 1e999, which
    // overflows a double, are refused. A Real element gets no exemption: inf fails there too.
    const Case cases[] = {
        {Type::Real, "2.5", true, 2.5},    {Type::Integer, "-7", true, -7},
        {Type::Bool, "1", true, 1},        {Type::String, " 3 \n", true, 3},
        {Type::String, "+4", true, 4},     {Type::String, "-1.5e2", true, -150},
        {Type::String, "", false, 0},      {Type::String, "0x10", false, 0},
        {Type::String, "12px", false, 0},  {Type::String, "nan", false, 0},
        {Type::String, "1e999", false, 0}, {Type::Real, "inf", false, 0},
        {Type::Dict, "", false, 0},        {Type::Data, "AAAA", false, 0},
    };
    for (const Case& c : cases) {
        PlistValue v;
        v.type = c.type;
        v.text = c.text;
        // No case yields -99, so finding it again afterwards proves that a failed conversion
        // leaves the output untouched.
        double out = -99;
        EXPECT_EQ(v.toNumber(out), c.number) << c.text;
        EXPECT_EQ(out, c.number ? c.value : -99) << c.text;
    }
}

TEST_F(PropertyListTest, RefusesHostileNesting) {
    std::string deep = "<plist>";
    // The 200 arrays are properly closed, which leaves depth as the only reason to refuse them.
    // Without a limit, a reader that recurses per level could run out of stack.
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    deep += "</plist>";
    PlistValue v;
    std::string error;
    EXPECT_FALSE(PropertyList::parse(deep, v, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST_F(PropertyListTest, ConvertsToAndFromEngineDictionaries) {
    const std::string text = testing::plist({
        {"n", "<real>1.5</real>"},
        {"flag", "<true/>"},
        {"name", "<string>spark.png</string>"},
        {"inner", "<dict><key>x</key><integer>3</integer></dict>"},
        {"list", "<array><string>a</string><dict><key>y</key><real>2</real></dict></array>"},
    });
    PlistValue v;
    std::string error;
    ASSERT_TRUE(PropertyList::parse(text, v, error)) << error;
    Dictionary* d = PropertyList::toDictionary(v);
    EXPECT_FLOAT_EQ(d->floatForKey("n"), 1.5f);
    EXPECT_EQ(d->intForKey("flag"), 1);
    EXPECT_EQ(d->valueForKey("name"), "spark.png");
    ASSERT_NE(d->dictionaryForKey("inner"), nullptr);
    EXPECT_EQ(d->dictionaryForKey("inner")->intForKey("x"), 3);
    // The cast gives null if the object is of another type, so the assertion below stops the test
    // before the list is used.
    auto* list = dynamic_cast<Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->at<String>(0)->getString(), "a");
    EXPECT_FLOAT_EQ(list->at<Dictionary>(1)->floatForKey("y"), 2.0f);

    const PlistValue back = PropertyList::fromDictionary(*d);
    EXPECT_EQ(back.find("n")->text, "1.5");
    // The way back keeps values but not element types: n was a real element and returns as a
    // String with the text 1.5. Code that reads such a tree must use toNumber rather than test for
    // Real.
    EXPECT_EQ(back.find("n")->type, PlistValue::Type::String);
    EXPECT_EQ(back.find("inner")->find("x")->text, "3");
    EXPECT_EQ(back.find("list")->items.size(), 2u);
}

}  // namespace
}  // namespace engine
