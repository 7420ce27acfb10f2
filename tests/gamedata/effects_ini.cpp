// The presentation's part of the synthetic game's rules and art: particle systems of every
// behaviour, the animations of every way of playing, debris and splashes, and the rules the
// expansion archive overrides.
#include "tests/gamedata/effects_ini.h"

namespace qv7gamedata {

// Sections are tied together by name: the numbered lists name the sections, and each system's
// HoldsWhat names the particle section it uses, as SmokeSys does SmokePart. Renaming one means
// changing the list entry, the section header and the HoldsWhat value together.
std::string effects_rules_ini() {
  // The adjacent literals join with nothing between them, so every key needs its own \n or it runs
  // into the next one. The closing blank line lets more sections be appended after this text.
  return "[ParticleSystems]\n1=SmokeSys\n2=GasSys\n3=FireSys\n4=SparkSys\n5=RailSys\n\n"
         "[Particles]\n1=SmokePart\n2=GasPart\n3=FirePart\n4=SparkPart\n5=RailPart\n\n"
         "[SmokeSys]\nHoldsWhat=SmokePart\nSpawns=yes\nSpawnFrames=2\nSlowdown=.5\nParticleCap=12\n"
         "SpawnRadius=20\nSpawnCutoff=20\nSpawnTranslucencyCutoff=10\nBehavesLike=Smoke\nLifetime=150\n\n"
         "[GasSys]\nHoldsWhat=GasPart\nBehavesLike=Gas\n\n"
         "[FireSys]\nHoldsWhat=FirePart\nSpawns=yes\nSpawnFrames=3\nBehavesLike=Fire\nLifetime=90\n\n"
         "[SparkSys]\nHoldsWhat=SparkPart\nBehavesLike=Spark\nSparkSpawnFrames=4\nParticleCap=10\n"
         "SpawnSparkPercentage=.5\n\n"
         "[RailSys]\nHoldsWhat=RailPart\nBehavesLike=Railgun\nParticlesPerCoord=.05\nSpiralRadius=10\n"
         "SpiralDeltaPerCoord=.1\nLaser=yes\nLaserColor=255,0,128\n\n"
         "[SmokePart]\nImage=SMOKEY\nBehavesLike=Smoke\nMaxEC=40\nVelocity=3\nDeacc=.1\nTranslucency=50\n"
         "StateAIAdvance=4\nEndStateAI=7\nDeleteOnStateLimit=yes\n\n"
         "[GasPart]\nImage=GASY\nBehavesLike=Gas\nMaxEC=60\nStartFrame=2\nNumLoopFrames=3\nWindEffect=1\n"
         "Translucency=25\n\n"
         "[FirePart]\nImage=FIREY\nBehavesLike=Fire\nMaxEC=30\nVelocity=2\nEndStateAI=8\n\n"
         "[SparkPart]\nBehavesLike=Spark\nMaxEC=20\nXVelocity=6\nYVelocity=6\nMinZVelocity=10\n"
         "ZVelocityRange=8\nColorSpeed=.2\nColorList=(255,255,0),(300,64,0),(0,0,0)\n\n"
         "[RailPart]\nBehavesLike=Railgun\nMaxEC=30\nColorList=(255,255,255),(0,128,255)\n\n";
}

// Some sections lean on others here: FXCHAIN goes on to FXLOOP, CHUNK names FXFADE as trailer and
// spawn and FXSCORCH as its end, and CHUNK2 ends in FXCRATER. Removing or renaming one of those
// leaves a dangling name.
std::string effects_art_ini() {
  return "[FXLOOP]\nLoopCount=3\nLoopStart=2\nLoopEnd=5\nRate=450\n\n"
         "[FXPONG]\nPingPong=yes\nLoopCount=1\n\n"
         "[FXREV]\nReverse=yes\nFlat=yes\n\n"
         "[FXRAND]\nRandomRate=300,100\n\n"
         "[FXNORM]\nNormalized=yes\nRate=100\n\n"
         "[FXSHAD]\nShadow=yes\n\n"
         "[FXFADE]\nTranslucent=yes\n\n"
         "[FXGLASS]\nTranslucency=50\nUseNormalLight=yes\n\n"
         "[FXHOUSE]\nAltPalette=yes\n\n"
         "[FXCHAIN]\nNext=FXLOOP\nReport=CannonShot\n\n"
         "[FXCRATER]\nCrater=yes\nFlat=yes\n\n"
         "[FXSCORCH]\nScorch=yes\nLayer=surface\n\n"
         "[CHUNK]\nBouncer=yes\nElasticity=.6\nMinZVel=12\nMaxZVel=20\nMaxXYVel=6\nTrailerAnim=FXFADE\n"
         "TrailerSeperation=4\nExpireAnim=FXSCORCH\nSpawns=FXFADE\nSpawnCount=2\n\n"
         "[CHUNK2]\nIsMeteor=yes\nElasticity=0\nExpireAnim=FXCRATER\n\n"
         "[SPLASH1]\nStartSound=TorpedoShot\n\n"
         "[SPLASH2]\nStartSound=TorpedoShot\n\n"
         "[WAKE]\nTranslucent=yes\n\n"
         "[TWINKLE]\nRandomLoopDelay=30,90\n\n"
         "[WARPOUT]\nTranslucent=yes\n\n"
         "[V3TRAIL]\nTranslucency=75\n\n";
}

// Because a section hides its namesake whole, SmokeSys repeats HoldsWhat, Spawns and BehavesLike.
// Slowdown, SpawnRadius and the two cutoffs are absent, so the values from effects_rules_ini do
// not carry over. SpawnFrames 3 against 2, ParticleCap 8 against 12 and Lifetime 120 against 150
// tell the two apart.
std::string expansion_rules_ini() {
  return "; Rules of the expansion archive: its sections hide the match rules' ones whole.\n"
         "[SmokeSys]\nHoldsWhat=SmokePart\nSpawns=yes\nSpawnFrames=3\nParticleCap=8\nBehavesLike=Smoke\n"
         "Lifetime=120\n\n";
}

}  // namespace qv7gamedata
