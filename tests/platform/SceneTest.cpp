/*
 * Checks how a world keeps its objects: when handles go empty, what a scene load leaves behind,
 * how clones are built, and how position, sibling order and the active flag follow the parent
 * chain. Each test makes its own World and advances it by hand, so destruction and scene changes
 * asked for in one line show only after a later Step. Scenes and templates are registered through
 * static calls instead, outside any single World.
 */
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/World.h"

namespace {
// Notes in Awake whether a Sibling was already present, which turns the moment Awake runs into a
// value a test can read later.
struct Marker : Component {
    int value = 0;
    bool sawSibling = false;
    void Awake() override;
};
struct Sibling : Component {};
// Stands below Sibling because that name must be declared before it can be used as a template
// argument.
void Marker::Awake() { sawSibling = gameObject->GetComponent<Sibling>() != nullptr; }
}  // namespace

TEST(Refs, EmptyOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    World world;
    auto* parent = world.CreateObject("parent");
    auto* child = world.CreateObject("child", parent);
    Ref<SceneObject> p = parent, c = child;
    Ref<Marker> m = child->AddComponent<Marker>();
    // Copied from a handle, not from the raw pointer, to show that a copy empties along with its
    // source.
    Ref<SceneObject> copy = c;

    world.Destroy(parent);
    EXPECT_TRUE(p && c && m);  // still there for the rest of the frame
    EXPECT_TRUE(parent->destroyPending());
    // From here on only the handles are used, not the raw parent and child pointers, whose objects
    // the world no longer counts.
    world.Step();
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);  // children go with their parent
    EXPECT_FALSE(m);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Refs, DestroyingAComponentLeavesItsObject) {
    World world;
    auto* obj = world.CreateObject("o");
    Ref<Marker> m = obj->AddComponent<Marker>();
    world.Destroy(m.get());
    world.Step();
    EXPECT_FALSE(m);
    EXPECT_EQ(obj->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(world.Find("o"), obj);
}

TEST(Refs, DelayedDestructionHappensAtTheDueFrame) {
    World world;
    Ref<SceneObject> o = world.CreateObject("o");
    world.Destroy(o.get(), 0.5f);
    // A frame is 1/60 s, so the thirtieth step reaches 0.5 s and destroys the object in that same
    // frame, not one later.
    world.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(o);
    world.Step();  // 0.5 s
    EXPECT_FALSE(o);
}

TEST(Scenes, LoadingKeepsOnlyDontDestroyOnLoadTrees) {
    World::RegisterScene("test-a", [](World& w) { w.CreateObject("from a"); });
    World::RegisterScene("test-b", [](World& w) { w.CreateObject("from b"); });
    World world;
    ASSERT_TRUE(world.LoadSceneNow("test-a"));
    auto* keeper = world.CreateObject("keeper");
    Ref<SceneObject> kept = world.CreateObject("kept child", keeper);
    // Called on the child on purpose: were only the child marked, keeper would go with the old
    // scene and take its child along.
    world.DontDestroyOnLoad(kept.get());  // marks the whole tree
    Ref<SceneObject> fromA = world.Find("from a");

    world.LoadScene("test-b");
    EXPECT_EQ(world.sceneName(), "test-a");  // deferred to the end of the frame
    world.Step();
    EXPECT_EQ(world.sceneName(), "test-b");
    EXPECT_FALSE(fromA);
    EXPECT_TRUE(kept);
    EXPECT_NE(world.Find("from b"), nullptr);
    EXPECT_FALSE(world.LoadSceneNow("no such scene"));
}

TEST(Scenes, InstantiatedClonesAreNamedAndAwakeAfterTheWholeCloneIsBuilt) {
    // Marker is added before Sibling, so sawSibling can be true only if Awake waits until this
    // whole function has run.
    Resources::RegisterTemplate("Tests/Thing", [](SceneObject& o) {
        o.localPosition = {1, 2, 0};
        o.AddComponent<Marker>()->value = 7;
        o.AddComponent<Sibling>();
    });
    World world;
    auto* parent = world.CreateObject("parent");
    parent->localPosition = {10, 0, 0};
    SceneObject* keeps = world.Instantiate("Tests/Thing", parent);
    // The position given here is in world space: the clone must read (5, 5, 0), not (15, 5, 0)
    // under its parent at x = 10.
    SceneObject* placed = world.Instantiate("Tests/Thing", Vec3{5, 5, 0}, parent);
    ASSERT_NE(keeps, nullptr);
    EXPECT_EQ(keeps->name, "Thing(Clone)");
    EXPECT_EQ(keeps->localPosition, Vec3(1, 2, 0));
    EXPECT_EQ(placed->position(), Vec3(5, 5, 0));
    EXPECT_TRUE(keeps->GetComponent<Marker>()->sawSibling);
    EXPECT_EQ(keeps->GetComponent<Marker>()->value, 7);
    // Both clones carry this name, and Find gives the one made first.
    EXPECT_EQ(world.Find("Thing(Clone)"), keeps);
    EXPECT_EQ(world.Instantiate("Tests/Missing"), nullptr);
}

TEST(Scenes, SiblingOrderAndTransforms) {
    World world;
    auto* root = world.CreateObject("root");
    root->localPosition = {1, 1, 0};
    root->localScale = {2, 2, 1};
    auto* a = world.CreateObject("a", root);
    auto* b = world.CreateObject("b", root);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->localPosition = {1, 0, 0};
    // Parent position plus parent scale times local position: 1 + 2 * 1 = 3 and 1 + 2 * 0 = 1.
    EXPECT_EQ(a->position(), Vec3(3, 1, 0));
    a->SetPosition({5, 5, 0});
    // The same sum backwards: (5 - 1) / 2 = 2 on both axes.
    EXPECT_EQ(a->localPosition, Vec3(2, 2, 0));
    a->SetParent(nullptr);  // keeps its world position
    EXPECT_EQ(a->position(), Vec3(5, 5, 0));
    EXPECT_EQ(root->childCount(), 1u);
}

// The answer is kept between frames, so every way an object's chain changes must be seen at once.
TEST(Scenes, ActiveInHierarchyFollowsEveryChangeOfAFlagOrAParent) {
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B", a);
    SceneObject* c = world.CreateObject("C", b);
    SceneObject* other = world.CreateObject("Other");
    // Asked before any change so that an answer is already kept; a stale one would then fail the
    // checks below.
    EXPECT_TRUE(c->activeInHierarchy());
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    c->SetParent(other);
    EXPECT_TRUE(c->activeInHierarchy()) << "moved out from under the hidden root";
    other->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // A is still inactive, so B becomes active only by leaving it.
    b->SetParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy()) << "a root of its own";
    SceneObject* d = world.CreateObject("D", other);
    EXPECT_FALSE(d->activeInHierarchy()) << "born under a hidden parent";
    other->SetActive(true);
    EXPECT_TRUE(d->activeInHierarchy());
    EXPECT_TRUE(c->activeInHierarchy());
    auto* comp = c->AddComponent<Component>();
    c->SetActive(false);
    EXPECT_FALSE(comp->isActiveAndEnabled());
}
