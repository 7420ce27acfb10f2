#include "tests/gamedata/pres_cue_art.h"

#include <cstdio>

#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

std::string pres_cue_rules_ini() {
  // Sections named again continue the ones the roster wrote. Every name is a sound of the
  // folder's sound list, so each cue is heard as well as traced.
  return "[AudioVisual]\nCheerSound=InfantrySelect\nBuildingRepairedSound=PlaceBuilding\n"
         "BuildingGarrisonedSound=InfantryMove\nCrateMoneySound=CashTick\nCrateRevealSound=ArcShot\n"
         "CrateFireSound=TorchShot\nCrateArmourSound=CannonShot\nCrateSpeedSound=VehicleMove\n"
         "CrateUnitSound=VehicleSelect\nCratePromoteSound=AnnounceReady\nHealCrateSound=InfantrySelect\n"
         "SinkingSound=TorpedoShot\nRepairBridgeSound=PlaceBuilding\nCreditTicks=CashTick,MenuClick\n"
         "CreateUnitSound=VehicleSelect\nCreateInfantrySound=InfantrySelect\nCreateAircraftSound=RocketShot\n"
         "ImpactLandSound=VehicleDie\nBombAttachSound=MenuClick\nBombTickingSound=VehicleEngine\n"
         // A unit taken over hums, wears a glowing crown and is tied to its controller for a second.
         "DremMindControlSound=ArcShot\nControlledAnimationType=MINDCROWN\nMindControlAttackLineFrames=15\n"
         // Boarding and leaving a transport are heard.
         "EnterTransportSound=InfantryMove\nLeaveTransportSound=InfantrySelect\n\n"
         // Soldiers splash into and out of water, and cheer when set free of a mind; the tank
         // announces itself off the line.
         "[E1]\nEnterWaterSound=TorpedoShot\nLeaveWaterSound=InfantryMove\nMindClearedSound=InfantrySelect\n\n"
         "[MTNK]\nCreateSound=VehicleSelect\n\n"
         // The gun skiff sinks with a cry and a gurgle.
         "[DEST]\nSinkingSound=TorpedoShot\nVoiceSinking=InfantryDie\n\n"
         // The kite fighter takes off, drones in flight, lands, and falls screaming.
         "[ORCA]\nAuxSound1=RocketShot\nAuxSound2=PlaceBuilding\nMoveSound=VehicleEngine\n"
         "CrashingSound=VehicleEngine\nVoiceCrashing=VehicleDie\nImpactLandSound=BuildingDie\n"
         "ImpactWaterSound=TorpedoShot\n\n"
         // The power plant hums while it works and whines when it is switched off; the gun
         // turret grinds as it turns, under a voxel turret with a barrel. The sky spike's head
         // lacks its motion file in the base archive: it is drawn without a turret.
         "[GAPOWR]\nWorkingSound=VehicleEngine\nNotWorkingSound=AnnounceLowPower\n\n"
         "[GATOW]\nTurretRotateSound=VehicleEngine\nTurretAnim=TOWERGUN\nTurretAnimIsVoxel=true\n"
         "TurretAnimX=0\nTurretAnimY=6\n\n"
         "[NASAM]\nTurretAnim=SAMHEAD\nTurretAnimIsVoxel=true\n\n"
         // Taking the tech centre is announced.
         "[GATECH]\nCaptureEvaEvent=EVA_UnitReady\n\n";
}

std::string pres_cue_art_ini() {
  // The soldiers' shots and steps sound on the frames of their sequences; the fountain's water
  // rises and falls for ever.
  return "[InfSeq]\nFireUpSounds=1 CarbineShot 4 CarbineShot 6 CarbineShot\nWalkSounds=2 InfantryMove\n\n"
         "[MINDCROWN]\nImage=FXHOUSE\nAltPalette=yes\nLoopCount=-1\n\n"
         "[FOUNTAIN]\nTheater=yes\nRate=300\nLoopCount=-1\nTranslucent=yes\n\n";
}

std::vector<NamedFile> bridge_sprites() {
  std::vector<NamedFile> out;
  for (int piece = 0; piece < 28; ++piece) {
    std::vector<Canvas> frames;
    for (int f = 0; f < 4; ++f) {
      // A plank deck over its cell with a rail on each side; later frames are more worn.
      Canvas c(60, 40);
      c.fill_diamond(30, 25, 28, 14, shade(kTan, 7 - f));
      for (int x = 8; x < 52; x += 6) c.line(x, 25 - (x < 30 ? (x - 2) / 2 : (58 - x) / 2) + 1, x, 25, shade(kTan, 4));
      c.line(2, 25, 30, 11, shade(kTan, 11));
      c.line(30, 39, 58, 25, shade(kTan, 11));
      frames.push_back(std::move(c));
    }
    char name[24];
    std::snprintf(name, sizeof name, "bridge%02d.tem", piece);
    out.push_back({name, shp_of(frames)});
  }
  return out;
}

std::vector<NamedFile> tile_anim_sprites() {
  std::vector<Canvas> water;
  for (int i = 0; i < 6; ++i) {
    Canvas c(60, 40);
    const int rise = i < 3 ? i : 5 - i;
    c.fill_rect(29, 14 - 3 * rise, 3, 10 + 3 * rise, shade(kWater, 13));
    c.fill_ellipse(30, 14 - 3 * rise, 4 + rise, 2, shade(kLight, 14));
    water.push_back(std::move(c));
  }
  return {{"fountain.tem", shp_of(water)}};
}

std::vector<Canvas> cursor_frames() {
  std::vector<Canvas> frames;
  for (int i = 0; i < kCursorFrames; ++i) {
    Canvas c(32, 32);
    if (i < 64) {
      // An arrow in several colours; frame n tints by n.
      const uint8_t ink = shade(Ramp(i % 16 == 0 ? 15 : i % 16), 13);
      for (int y = 0; y < 14; ++y) c.fill_rect(0, y, y / 2 + 1, 1, ink);
      c.line(2, 8, 8, 16, ink);
    } else {
      // Centred cursors: a ring in the colour of its run of ten frames, with a dot that goes
      // round it as the frames play.
      static constexpr int kDx[10] = {0, 6, 9, 9, 6, 0, -6, -9, -9, -6};
      static constexpr int kDy[10] = {-9, -7, -3, 3, 7, 9, 7, 3, -3, -7};
      const uint8_t ink = shade(Ramp(1 + (i / 10) % 15), 12);
      c.fill_ellipse(16, 16, 11, 11, ink);
      c.fill_ellipse(16, 16, 8, 8, 0);
      c.fill_rect(15 + kDx[i % 10], 15 + kDy[i % 10], 3, 3, shade(kLight, 15));
    }
    frames.push_back(std::move(c));
  }
  return frames;
}

}  // namespace qv7gamedata
