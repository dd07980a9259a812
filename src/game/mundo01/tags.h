#pragma once

// Every tag the levels route contacts by. A misspelt tag compiles and silently makes a hazard
// harmless, so levels name tags only through these constants.

namespace lumidor::tags {

// Shared by every level.
inline constexpr char kHero[] = "guy";
inline constexpr char kGoal[] = "chegada";
inline constexpr char kStartBlock[] = "blockInit";
inline constexpr char kRock[] = "rock";
inline constexpr char kKey[] = "key";
inline constexpr char kKey2[] = "key2";
inline constexpr char kFall[] = "bottomWall";
inline constexpr char kSpikedWheel[] = "rodaEsp";

// Level 2.
inline constexpr char kSpike1[] = "esp1";
inline constexpr char kSpike2[] = "esp2";

// Level 4.
inline constexpr char kSpike[] = "espinho";
inline constexpr char kSpring[] = "mola1";
inline constexpr char kInvisibleBlock3[] = "blockInvisible3";
inline constexpr char kTrunk1[] = "blokeio1";
inline constexpr char kTrunk2[] = "blokeio2";
inline constexpr char kTrunk3[] = "blokeio3";
inline constexpr char kMiniFloor[] = "miniChaoInvisible1";

// Level 5.
inline constexpr char kBlockSpring[] = "mola";  ///< the small spring on its block

// Level 6.
inline constexpr char kInertGround[] = "rodaEsp33";  ///< ground, water and catcher: no route
inline constexpr char kFire[] = "fire";

// Level 8.
inline constexpr char kWater[] = "water";
inline constexpr char kLava[] = "lava";  ///< the surface bands: pictures only, never touched
inline constexpr char kBallWater1[] = "ballWater";
inline constexpr char kBallWater2[] = "ballWater2";
inline constexpr char kBallWater3[] = "ballWater3";
inline constexpr char kBallWater4[] = "ballWater4";
inline constexpr char kEnabledSensor[] = "enabledSensor";

// Levels 11 and 12: the scrolling levels.
inline constexpr char kBottomLine[] = "reta";
inline constexpr char kLineSensor1[] = "lineSensor1";
inline constexpr char kLineSensorGear1[] = "lineSensorGear1";
inline constexpr char kLineSensorGear2[] = "lineSensorGear2";
inline constexpr char kFish[] = "fish";
inline constexpr char kWaterBall[] = "ballWater";
inline constexpr char kRock2[] = "rock2";
inline constexpr char kBoat[] = "boat";
inline constexpr char kGate[] = "grade";
inline constexpr char kBigStone[] = "pedraMaior";
inline constexpr char kLineSensorBigGear2[] = "lineSensorGearMaior2";
inline constexpr char kLineSensorBigGear3[] = "lineSensorGearMaior3";
inline constexpr char kDeadEnd[] = "lineDeadEnd";

// Level 13 and its sub-level.
inline constexpr char kExitLine[] = "lineSensor2";
inline constexpr char kPad1[] = "circle";
inline constexpr char kPad2[] = "circle4";
inline constexpr char kEnemy[] = "enemy";

}  // namespace lumidor::tags
