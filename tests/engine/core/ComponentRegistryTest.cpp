#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// A chain like role → enemy → enemy kind: the method lives on the grand-base, only the
// kind is ever registered.
class Grand : public Behaviour {
    LS_COMPONENT(Grand, Behaviour)
    void Hit() { ++hits; }
    void Named(const std::string& s) { last = s; }
    int hits = 0;
    std::string last;
};
class Middle : public Grand {
    LS_COMPONENT(Middle, Grand)
};
class Kind final : public Middle {
    LS_COMPONENT(Kind, Middle)
};

// A class that forgot its macro would be known under its base's name.
class Forgot final : public Grand {};
static_assert(DeclaresComponentType<Kind>);
static_assert(!DeclaresComponentType<Forgot>,
              "a class without LS_COMPONENT must not pass for a component type");

}  // namespace

namespace first {
class Twin : public Behaviour {
    LS_COMPONENT(Twin, Behaviour)
};
}  // namespace first
namespace second {
class Twin : public Behaviour {
    LS_COMPONENT(Twin, Behaviour)
    void Poke() {}
};
}  // namespace second

namespace {

TEST(ComponentRegistry, MethodsOfAnUnregisteredGrandBaseAreFoundFromTheRegisteredKind) {
    test::Harness h;
    ComponentRegistry registry;
    registry.Method("Hit", &Grand::Hit).Method("Named", &Grand::Named).Register<Kind>();

    auto* kind = static_cast<Kind*>(registry.Create("Kind", GameObject::Create("K")));
    ASSERT_NE(kind, nullptr);
    const ComponentRegistry::MethodFn* hit = registry.FindMethod(kind, "Hit");
    ASSERT_NE(hit, nullptr);
    (*hit)(kind, {});
    const ComponentRegistry::MethodFn* named = registry.FindMethod(kind, "Named");
    ASSERT_NE(named, nullptr);
    MethodArg arg;
    arg.stringValue = "boss";
    (*named)(kind, arg);
    EXPECT_EQ(kind->hits, 1);
    EXPECT_EQ(kind->last, "boss");
    EXPECT_EQ(registry.FindMethod(kind, "Missing"), nullptr);

    // The bases are known for their methods, but only what was registered is loadable.
    ASSERT_NE(registry.Find("Middle"), nullptr);
    EXPECT_EQ(registry.Find("Middle")->baseName, "Grand");
    EXPECT_EQ(registry.Create("Middle", GameObject::Create("M")), nullptr);
    EXPECT_EQ(registry.TypeNames(), std::vector<std::string>{"Kind"});
    EXPECT_TRUE(h.log().Errors().empty());
}

TEST(ComponentRegistry, ASecondClassClaimingANameIsRefusedNamingBoth) {
    test::Harness h;
    ComponentRegistry registry;
    registry.Register<first::Twin>().Register<first::Twin>();
    EXPECT_TRUE(h.log().Errors().empty()) << "registering the same class twice is harmless";

    registry.Register<second::Twin>().Method("Poke", &second::Twin::Poke);
    ASSERT_EQ(h.log().Errors().size(), 2u);
    const std::string error = h.log().Errors().front();
    EXPECT_NE(error.find("'Twin'"), std::string::npos) << error;
    EXPECT_NE(error.find("first::Twin"), std::string::npos) << error;
    EXPECT_NE(error.find("second::Twin"), std::string::npos) << error;

    // The first owner keeps the name, and the refused class added no method to it.
    Component* made = registry.Create("Twin", GameObject::Create("T"));
    EXPECT_NE(dynamic_cast<first::Twin*>(made), nullptr);
    EXPECT_EQ(registry.FindMethod(made, "Poke"), nullptr);
}

}  // namespace
