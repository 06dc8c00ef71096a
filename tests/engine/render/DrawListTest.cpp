/*
 * Checks how quads are gathered into draw commands, first with whole scenes stepped by the
 * director, then with a DrawList filled by hand. The scene tests compare the renderer's counts
 * with the director's last draw list; the others call addQuad() and addCommand() and read back the
 * batches and quads. Quads share a batch when their texture and blend allow it, and a quad may go
 * back into an earlier batch if that cannot change the picture. Throughout, the commands must
 * cover the quad list in order, without gaps.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

// Each call makes a separate texture, and two with equal pixels still do not batch together. The
// caller gets no reference of its own: a test that needs the texture beyond its sprites' life
// holds it in a RefPtr.
Texture2D* solidTexture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    return Texture2D::createWithImage(std::move(image), "solid");
}

class Batching : public engine::testing::SceneTest {
protected:
    const Renderer& renderer() { return Director::shared().getRenderer(); }
};

TEST_F(Batching, ThousandSpritesOfOneTextureAreOneDrawCall) {
    Texture2D* tex = solidTexture(8, 8);
    Node* holder = Node::create();
    scene()->addChild(holder);
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        // Fifty to a row, 10 units apart: sprite 999 is in column 49 of row 19, at (490, 190).
        const int row = i / 50;
        s->setPosition(static_cast<float>(i % 50) * 10, static_cast<float>(row) * 10);
        holder->addChild(s, i % 3);  // z-order shuffles them but keeps one texture
    }
    step();
    EXPECT_EQ(renderer().lastQuadCount(), 1000u);
    EXPECT_EQ(renderer().lastDrawCalls(), 1u);
    const DrawList& list = Director::shared().lastDrawList();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, tex);
    EXPECT_EQ(list.commands()[0].quadCount, 1000u);
}

TEST_F(Batching, EverySwitchOfTextureOrBlendStartsABatch) {
    // Held across frames: each case's sprites are the textures' only other owners.
    RefPtr<Texture2D> a = solidTexture(4, 4);
    RefPtr<Texture2D> b = solidTexture(4, 4);
    struct Case {
        const char* what;
        std::vector<char> sprites;  // 'a', 'b': texture; '+': texture a, additive blend;
                                    // '*': texture a, premultiplied blend; 'c': a colour
                                    // layer; '-': an invisible sprite of b
        std::size_t batches;
    };
    // All sprites stay at the default position and so cover each other, which keeps a quad from
    // going back past another texture; the counts are therefore those of plain runs. In "other
    // blends split" the batches are a, *, a with +, and *, which makes 4. The colour layer cannot
    // join the sprites' batch because neither texture has a white texel set.
    const Case cases[] = {
        {"alternating", {'a', 'b', 'a', 'b', 'a', 'b'}, 6},
        {"runs", {'a', 'a', 'a', 'b', 'b', 'a'}, 3},
        {"alpha and additive of one texture share a batch", {'a', 'a', '+', '+', 'a'}, 1},
        {"additive then alpha", {'+', 'a', '+'}, 1},
        {"other blends split", {'a', '*', 'a', '+', '*'}, 4},
        {"additive of another texture splits", {'a', '+', 'b', '+'}, 3},
        {"colour layer in between", {'a', 'c', 'a'}, 3},
        {"hidden sprites do not split a run", {'a', '-', 'a', '-', 'a'}, 1},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        for (char kind : c.sprites) {
            if (kind == 'c') {
                scene()->addChild(LayerColor::create(Color4B{1, 2, 3, 255}, 5, 5));
                continue;
            }
            Sprite* s = Sprite::createWithTexture((kind == 'b' || kind == '-' ? b : a).get());
            if (kind == '+') s->setBlendFunc(BlendFunc::additive());
            if (kind == '*') s->setBlendFunc(BlendFunc::premultiplied());
            if (kind == '-') s->setVisible(false);
            scene()->addChild(s);
        }
        step();
        EXPECT_EQ(renderer().lastDrawCalls(), c.batches) << c.what;
        const DrawList& list = Director::shared().lastDrawList();
        // next is where the following command must start. For "runs" the batches hold 3, 2 and 1
        // quads, so they start at 0, 3 and 5 and end at 6.
        std::uint32_t next = 0;
        for (const DrawCommand& cmd : list.commands()) {
            EXPECT_EQ(cmd.firstQuad, next) << c.what;  // batches tile the quad list
            next += cmd.quadCount;
        }
        EXPECT_EQ(next, list.quadCount()) << c.what;
    }
}

TEST(DrawList, NonQuadCommandsSplitBatchesAndClearEmptiesTheList) {
    DrawList list;
    Quad q;
    list.addQuad(nullptr, BlendFunc::alpha(), q);
    list.addQuad(nullptr, BlendFunc::alpha(), q);
    // addCommand() returns the stored command, so its rectangle is filled in after it has been
    // added.
    list.addCommand(DrawCommand::Type::PushScissor).rect = Rect{0, 0, 5, 5};
    list.addQuad(nullptr, BlendFunc::alpha(), q);
    list.addCommand(DrawCommand::Type::PopScissor);
    list.addQuad(nullptr, BlendFunc::alpha(), q);
    // The commands are a batch of two quads, the push, a batch of one, the pop and a batch of one:
    // five in all, of which batchCount() counts the three that hold quads.
    EXPECT_EQ(list.batchCount(), 3u);
    EXPECT_EQ(list.commands().size(), 5u);
    EXPECT_EQ(list.commands()[2].firstQuad, 2u);
    list.clear();
    EXPECT_EQ(list.batchCount(), 0u);
    EXPECT_EQ(list.quadCount(), 0u);
}

// The director's list has room for a busy battle frame from the start: its first frame
// of hundreds of quads in a few dozen batches allocates nothing.
TEST(DrawList, TheFirstBusyFrameFitsInTheRoomMadeForIt) {
    DrawList list;
    list.reserve(1024, 256);
    Quad q;
    // Read after reserve(), whose own allocations are not what is measured.
    const std::uint64_t before = allocationsOnThisThread();
    // The second round shows that clear() keeps the storage: had it been given back, filling the
    // list again would allocate. The final count is 900 and not 1800 because each round starts
    // empty.
    for (int frame = 0; frame < 2; ++frame) {
        list.clear();
        for (int i = 0; i < 900; ++i) {
            list.addQuad(nullptr, i % 20 < 10 ? BlendFunc::alpha() : BlendFunc::additive(), q);
        }
    }
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(list.quadCount(), 900u);
}

TEST(DrawList, AMixedBatchMarksItsAdditiveQuadsButNotInsideTargetsOrMasks) {
    RefPtr<Texture2D> texture = solidTexture(4, 4);
    const Texture2D* t = texture.get();
    // Adds up the flags of the four corners: 4 is a fully marked quad, 0 an unmarked one.
    auto marked = [](const Quad& q) {
        return q.bl.additive + q.br.additive + q.tl.additive + q.tr.additive;
    };
    DrawList list;
    Quad q;
    list.addQuad(nullptr, BlendFunc::additive(), q);
    list.addQuad(nullptr, BlendFunc::additive(), q);
    EXPECT_FALSE(list.commands()[0].mixesAdditive);  // a plain additive batch stays as it was
    EXPECT_EQ(marked(list.quads()[0]), 0);
    // This alpha quad turns the additive batch into a mixed one, so the two quads already in it
    // must be marked after the fact. Hence 4, 4 for them, 0 for this one and 4 for the additive
    // quad that follows.
    list.addQuad(nullptr, BlendFunc::alpha(), q);
    list.addQuad(nullptr, BlendFunc::additive(), q);
    ASSERT_EQ(list.batchCount(), 1u);
    const DrawCommand& mixed = list.commands()[0];
    EXPECT_TRUE(mixed.mixesAdditive);
    EXPECT_EQ(mixed.blend, BlendFunc::alpha());
    const int expected[] = {4, 4, 0, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(marked(list.quads()[i]), expected[i]) << i;

    struct Case {
        const char* what;
        DrawCommand::Type open, close;
    };
    const Case cases[] = {
        {"render target", DrawCommand::Type::BeginTarget, DrawCommand::Type::EndTarget},
        {"stencil mask", DrawCommand::Type::PushStencil, DrawCommand::Type::StencilDrawn},
    };
    for (const Case& c : cases) {
        list.clear();
        list.addCommand(c.open);
        list.addQuad(t, BlendFunc::alpha(), q);
        list.addQuad(t, BlendFunc::additive(), q);
        // Between open and close the two blends stay apart, giving two batches. After the close
        // the same pair shares one new batch, which makes three.
        EXPECT_EQ(list.batchCount(), 2u) << c.what;
        list.addCommand(c.close);
        list.addQuad(t, BlendFunc::alpha(), q);
        list.addQuad(t, BlendFunc::additive(), q);
        EXPECT_EQ(list.batchCount(), 3u) << c.what;  // mixes again once closed
    }
}

// Sets only the corner positions, from (x, y) at the bottom left to (x + side, y + side) at the
// top right; the other vertex fields keep their defaults.
Quad squareAt(float x, float y, float side = 10) {
    Quad q;
    q.bl.x = q.tl.x = x;
    q.br.x = q.tr.x = x + side;
    q.bl.y = q.br.y = y;
    q.tl.y = q.tr.y = y + side;
    return q;
}

// A quad joins an earlier batch of its texture only when nothing drawn since meets it.
TEST(DrawList, AQuadJoinsAnEarlierBatchOnlyWhenNothingDrawnSinceMeetsIt) {
    RefPtr<Texture2D> a = solidTexture(4, 4);
    RefPtr<Texture2D> b = solidTexture(4, 4);
    RefPtr<Texture2D> c = solidTexture(4, 4);
    struct Step {
        char texture;  // 'a', 'b', 'c'; '+': a, additive; '|': a clip around nothing
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::size_t batches;
    };
    // Squares have a side of 10, so the b at 20 spans 20 to 30. An a at 40 clears it and joins the
    // first a; one at 25 overlaps it and one at 30 touches it, so both start a third batch. In
    // "past a batch it meets", the b at 60 goes back over c into the b batch, but the a at 45
    // meets the c spanning 40 to 50 and must stay after it: a, b, c, a. In "nearest first" both
    // later quads find their batch, which leaves a, b and c.
    const Case cases[] = {
        {"apart: back into the first", {{'a', 0, 0}, {'b', 20, 0}, {'a', 40, 0}}, 2},
        {"over what came between", {{'a', 0, 0}, {'b', 20, 0}, {'a', 25, 5}}, 3},
        {"edges touching count as meeting", {{'a', 0, 0}, {'b', 20, 0}, {'a', 30, 0}}, 3},
        {"over its own batch only", {{'a', 0, 0}, {'b', 20, 0}, {'a', 5, 5}}, 2},
        {"past a batch it meets, no further back",
         {{'a', 0, 0}, {'b', 20, 0}, {'c', 40, 0}, {'b', 60, 0}, {'a', 45, 0}},
         4},
        {"nearest first", {{'a', 0, 0}, {'b', 20, 0}, {'a', 40, 0}, {'c', 60, 0}, {'b', 80, 0}}, 3},
        {"additive joins an alpha batch as a mixed one",
         {{'a', 0, 0}, {'b', 20, 0}, {'+', 40, 0}},
         2},
        {"not across a clip", {{'a', 0, 0}, {'|', 0, 0}, {'b', 20, 0}, {'a', 40, 0}}, 3},
    };
    for (const Case& k : cases) {
        DrawList list;
        for (const Step& s : k.steps) {
            // The clip holds no quads and its step's position is unused, yet it is a barrier:
            // without it the last a would join the first, as in the first case.
            if (s.texture == '|') {
                list.addCommand(DrawCommand::Type::PushScissor).rect = Rect{0, 0, 5, 5};
                list.addCommand(DrawCommand::Type::PopScissor);
                continue;
            }
            const Texture2D* t = s.texture == 'b' ? b.get() : s.texture == 'c' ? c.get() : a.get();
            list.addQuad(t, s.texture == '+' ? BlendFunc::additive() : BlendFunc::alpha(),
                         squareAt(s.x, s.y));
        }
        EXPECT_EQ(list.batchCount(), k.batches) << k.what;
        std::uint32_t next = 0;  // batches still tile the quad list
        // Clip commands are checked too: each must carry the current quad position and add no
        // quads, or the sums would not meet.
        for (const DrawCommand& cmd : list.commands()) {
            EXPECT_EQ(cmd.firstQuad, next) << k.what;
            next += cmd.quadCount;
        }
        EXPECT_EQ(next, list.quadCount()) << k.what;
    }
}

TEST(DrawList, AJoinedQuadLandsAtItsBatchsEndMarkedWhenAdditiveAndAllocatesNothing) {
    RefPtr<Texture2D> a = solidTexture(4, 4);
    RefPtr<Texture2D> b = solidTexture(4, 4);
    DrawList list;
    list.reserve(1024, 256);
    const std::uint64_t before = allocationsOnThisThread();
    for (int frame = 0; frame < 2; ++frame) {
        list.clear();
        list.addQuad(a.get(), BlendFunc::alpha(), squareAt(0, 0));
        list.addQuad(b.get(), BlendFunc::alpha(), squareAt(20, 0));
        list.addQuad(b.get(), BlendFunc::alpha(), squareAt(20, 20));
        // This quad passes both b quads, which it does not touch, and is inserted behind the first
        // a. The list becomes a at 0, a at 40, b at (20, 0), b at (20, 20), so the b batch now
        // starts at 2 instead of 1, with its quads in their old order.
        list.addQuad(a.get(), BlendFunc::additive(), squareAt(40, 0));
    }
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    ASSERT_EQ(list.batchCount(), 2u);
    const DrawCommand& first = list.commands()[0];
    EXPECT_EQ(first.texture, a.get());
    EXPECT_EQ(first.quadCount, 2u);
    EXPECT_TRUE(first.mixesAdditive);
    EXPECT_EQ(list.quads()[0].bl.additive, 0);
    EXPECT_EQ(list.quads()[1].bl.x, 40);
    EXPECT_EQ(list.quads()[1].tr.additive, 1);
    EXPECT_EQ(list.commands()[1].firstQuad, 2u);
    EXPECT_EQ(list.quads()[2].bl.x, 20);
    EXPECT_EQ(list.quads()[3].bl.y, 20);
}

// A quad without a texture can be drawn from a sheet by pointing it at a texel known to be white.
// It then needs no batch of its own, provided the blends can share one.
TEST(DrawList, AColourQuadJoinsTheSheetJustDrawnOnlyWhenItHasAWhiteTexelAndTheBlendFits) {
    RefPtr<Texture2D> sheet = solidTexture(8, 8);
    // Only records the position; the pixels of this sheet are all 200.
    sheet->setWhiteTexel(3, 5);
    RefPtr<Texture2D> other = solidTexture(8, 8);
    struct Case {
        const char* what;
        const Texture2D* before;
        BlendFunc colourBlend;
        std::size_t batches;
    };
    const Case cases[] = {
        {"white texel, same blend", sheet.get(), BlendFunc::alpha(), 1},
        {"white texel, additive mixes in", sheet.get(), BlendFunc::additive(), 1},
        {"white texel, another blend", sheet.get(), BlendFunc::premultiplied(), 2},
        {"no white texel", other.get(), BlendFunc::alpha(), 2},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.addQuad(c.before, BlendFunc::alpha(), squareAt(0, 0));
        list.addQuad(nullptr, c.colourBlend, squareAt(0, 0));
        EXPECT_EQ(list.batchCount(), c.batches) << c.what;
        const DrawCommand& last = list.commands().back();
        // A quad that could not join keeps its null texture in a batch of its own.
        EXPECT_EQ(last.texture, c.batches == 1 ? c.before : nullptr) << c.what;
        if (c.batches == 1) {
            // Texel (3, 5) of an 8 by 8 sheet has its centre at u = 3.5 / 8 = 0.4375 and v = 5.5 /
            // 8 = 0.6875. Opposite corners are checked because the whole quad must sample that
            // texel.
            EXPECT_FLOAT_EQ(list.quads()[1].tl.u, 3.5f / 8) << c.what;
            EXPECT_FLOAT_EQ(list.quads()[1].br.v, 5.5f / 8) << c.what;
        }
    }
    // New pixels may have no white where it was.
    Image image;
    image.width = image.height = 2;
    image.pixels.assign(16, 0);
    sheet->setImage(image);
    EXPECT_FALSE(sheet->hasWhiteTexel());
}

// Far back is not searched: a quad passes at most kLookBackQuads quads drawn since.
TEST(DrawList, AQuadLooksBackOnlySoFar) {
    RefPtr<Texture2D> a = solidTexture(4, 4);
    RefPtr<Texture2D> b = solidTexture(4, 4);
    // The b quads lie far from both a quads, so only their number can stop the join. At exactly
    // kLookBackQuads the last a still reaches the first, giving two batches; one more and it
    // starts a third.
    for (const std::size_t between : {DrawList::kLookBackQuads, DrawList::kLookBackQuads + 1}) {
        DrawList list;
        list.addQuad(a.get(), BlendFunc::alpha(), squareAt(0, 0));
        for (std::size_t i = 0; i < between; ++i) {
            list.addQuad(b.get(), BlendFunc::alpha(), squareAt(100, 100));
        }
        list.addQuad(a.get(), BlendFunc::alpha(), squareAt(0, 0));
        EXPECT_EQ(list.batchCount(), between > DrawList::kLookBackQuads ? 3u : 2u) << between;
    }
}

TEST(BlendFunc, KnowsTheGlFactors) {
    EXPECT_TRUE(BlendFunc::alpha().isValid());
    EXPECT_TRUE(BlendFunc::additive().isValid());
    EXPECT_TRUE(BlendFunc::premultiplied().isValid());
    // The extra parentheses are needed: the preprocessor does not group by braces and would take
    // the comma as separating two macro arguments.
    EXPECT_FALSE((BlendFunc{770, 12345}.isValid()));
}

}  // namespace
}  // namespace engine
