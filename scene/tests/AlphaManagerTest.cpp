// The alpha manager's lists and drawing on the recording renderer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/AlphaManager.h"
#include "scene/tests/SceneTestWorld.h"

namespace scenetest {
namespace {

class CountingUpdatee : public cAlphaUpdatee {
 public:
  void DrawTranslucent(C3DPass*, Core3D*) override { ++draws; }
  int draws = 0;
};

TEST(AlphaManager, UpdateeListHolesGrowthAndRemoval) {
  SceneWorld w;
  cEntity_AlphaManager alpha(w.table.entityManager);
  ASSERT_TRUE(alpha.InitLists());
  ASSERT_TRUE(alpha.AllocateLists());
  std::vector<std::unique_ptr<CountingUpdatee>> updatees;
  for (int i = 0; i < 17; ++i) {
    updatees.push_back(std::make_unique<CountingUpdatee>());
    alpha.AddUpdatee(updatees.back().get());
    if (i == 15) {
      EXPECT_EQ(alpha.GetUpdateeCapacity(), 16u);
    }
  }
  // The seventeenth doubled the list and kept the first sixteen.
  EXPECT_EQ(alpha.GetUpdateeCapacity(), 32u);
  EXPECT_EQ(alpha.GetUpdateeCount(), 17u);
  for (uint32_t i = 0; i < 17; ++i) EXPECT_EQ(alpha.GetUpdatee(i), updatees[i].get()) << i;

  // Removing one inside leaves a hole; the count stays.
  EXPECT_TRUE(alpha.RemoveUpdatee(updatees[3].get()));
  EXPECT_EQ(alpha.GetUpdateeCount(), 17u);
  EXPECT_EQ(alpha.GetUpdatee(3), nullptr);
  EXPECT_FALSE(alpha.RemoveUpdatee(updatees[3].get()));
  // The last one shortens the list; a later add appends at the count.
  EXPECT_TRUE(alpha.RemoveUpdatee(updatees[16].get()));
  EXPECT_EQ(alpha.GetUpdateeCount(), 16u);
  CountingUpdatee late;
  alpha.AddUpdatee(&late);
  EXPECT_EQ(alpha.GetUpdatee(16), &late);
  EXPECT_EQ(alpha.GetUpdatee(3), nullptr);

  // The render skips the hole and draws the models first.
  fake3d::FakeModel* model = w.renderer.NewModel("glass");
  model->AddRef();
  alpha.AddModel(model, JMatrix::Identity());
  EXPECT_EQ(alpha.Render(nullptr, &w.renderer), status::Ok);
  int drawn = 0;
  for (auto& u : updatees) drawn += u->draws;
  EXPECT_EQ(drawn, 15);
  EXPECT_EQ(late.draws, 1);
  ASSERT_EQ(w.renderer.draws.size(), 1u);
  EXPECT_EQ(w.renderer.draws[0].resource, model);

  // The world clear gives the model back and empties both lists.
  const int32_t refs = model->GetRefCount();
  ASSERT_TRUE(alpha.ReleaseLists());
  EXPECT_EQ(model->GetRefCount(), refs - 1);
  EXPECT_EQ(alpha.GetUpdateeCount(), 0u);
  EXPECT_EQ(alpha.GetModelCount(), 0u);
}

}  // namespace
}  // namespace scenetest
