/*
 * Checks the two voxel normal tables and the voxel_normal lookup that picks an entry by mode and
 * index. Selected entries are compared exactly, while length and spacing checks cover the entries
 * that are not listed one by one. The last test pins how the lookup treats large indices and other
 * modes.
 */
#include "render/voxel_normals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace voxel_normals_test {

using namespace qv7engine;

// The comparison is exact, with no tolerance, so a changed last digit in a table fails.
void expect_normal(const VoxelNormal& n, double x, double y, double z, const char* what) {
  EXPECT_EQ(n.x, x) << what;
  EXPECT_EQ(n.y, y) << what;
  EXPECT_EQ(n.z, z) << what;
}

double length(const VoxelNormal& n) { return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z); }

TEST(VoxelNormals, KnownEntriesOfTheLargeTable) {
  expect_normal(kNormals4[0], 0.526578, -0.359621, -0.770317, "0");
  expect_normal(kNormals4[1], 0.150482, 0.435984, 0.887284, "1");
  expect_normal(kNormals4[2], 0.414195, 0.738255, -0.532374, "2");
  expect_normal(kNormals4[3], 0.075152, 0.916249, -0.393498, "3");
  expect_normal(kNormals4[239], 0.493451, -0.066533, 0.867225, "239");
  for (int i = 240; i <= 244; ++i) expect_normal(kNormals4[size_t(i)], -0.328188, 0.140251, 0.934143, "tail");
}

TEST(VoxelNormals, SmallTableInFull) {
  EXPECT_EQ(kNormals2.size(), size_t(36));
  expect_normal(kNormals2[0], 0.671214, 0.198492, -0.714194, "0");
  expect_normal(kNormals2[17], 0.219707, -0.971301, 0.091125, "17");
  expect_normal(kNormals2[18], 0.923808, -0.229975, 0.306087, "18");
  expect_normal(kNormals2[23], 0.732400, -0.680367, -0.026305, "23");
  expect_normal(kNormals2[35], 0.070569, -0.478474, 0.875262, "35");
}

TEST(VoxelNormals, EveryEntryIsAUnitVector) {
  // Rounding components to six decimals shifts the length by less than 1e-6, well inside this
  // tolerance.
  for (const VoxelNormal& n : kNormals2) EXPECT_NEAR(length(n), 1.0, 1e-5);
  for (const VoxelNormal& n : kNormals4) EXPECT_NEAR(length(n), 1.0, 1e-5);
}

TEST(VoxelNormals, StandInDirectionsAreSpreadWithoutRepeats) {
  // 235 points spread evenly over the sphere lie about 0.2 apart; a repeat or a cluster would not.
  double closest = 2.0;
  // Entries 0 to 3 and 239 to 244 are pinned by value above, and 240 to 244 are identical, so
  // including them would make the closest distance 0.
  for (size_t i = 4; i <= 238; ++i)
    for (size_t j = i + 1; j <= 238; ++j) {
      const double dx = kNormals4[i].x - kNormals4[j].x, dy = kNormals4[i].y - kNormals4[j].y;
      const double dz = kNormals4[i].z - kNormals4[j].z;
      closest = std::min(closest, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
  EXPECT_GT(closest, 0.18);
}

// Comparing addresses proves which element is returned; comparing values could not tell entry 244
// from 240. In mode 2, index 40 is clamped to 35, while modes 0 and 3 read the large table at the
// index given.
TEST(VoxelNormals, IndicesPastATableTakeItsLastEntryAndOtherModesUseTheLargeTable) {
  EXPECT_EQ(&voxel_normal(2, 35), &kNormals2[35]);
  EXPECT_EQ(&voxel_normal(2, 40), &kNormals2[35]);
  EXPECT_EQ(&voxel_normal(2, 255), &kNormals2[35]);
  EXPECT_EQ(&voxel_normal(4, 244), &kNormals4[244]);
  EXPECT_EQ(&voxel_normal(4, 250), &kNormals4[244]);
  EXPECT_EQ(&voxel_normal(4, 40), &kNormals4[40]);
  EXPECT_EQ(&voxel_normal(0, 40), &kNormals4[40]);
  EXPECT_EQ(&voxel_normal(3, 12), &kNormals4[12]);
}

}  // namespace voxel_normals_test
