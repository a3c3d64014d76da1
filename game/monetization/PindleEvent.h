// PindleEvent: the event words of the publisher's ad SDK, the arguments of PindleInterface::PindleEvent.
// "{0}" marks a word that takes a number (a level, an upgrade step).
#pragma once

// The words are compile-time pointers to string literals, so they need no instance and nobody
// frees them. A constant's name and its text often differ, so search logs for the text, not the
// name.
class PindleEvent {
 public:
  static constexpr const char* Basic = "Basic";
  static constexpr const char* Ad = "Ad";
  static constexpr const char* Stage = "Stage";
  static constexpr const char* Behavior = "Behavior";
  // The text has a capital S that the constant's name lacks.
  static constexpr const char* Pre_start = "Pre_Start";
  static constexpr const char* Click = "Click";
  static constexpr const char* Impression = "Impression";
  static constexpr const char* Show = "Show";
  static constexpr const char* Inter = "Inter";
  static constexpr const char* Enter = "Enter";
  static constexpr const char* Success = "Success";
  static constexpr const char* Fail = "Fail";
  static constexpr const char* Retry = "Retry";
  static constexpr const char* Revive = "Revive";
  static constexpr const char* Finish = "Finish";
  static constexpr const char* Start = "Start";
  static constexpr const char* Victory = "Victory";
  static constexpr const char* Infantry = "BuBing";
  static constexpr const char* Archer = "GongBing";
  static constexpr const char* Magician = "FaShi";
  static constexpr const char* Infantry_Store = "BuBingStore";
  static constexpr const char* Archer_Store = "GongBingStore";
  static constexpr const char* Magician_Store = "FaShiStore";
  // The text is "FaShiSkill", sharing its beginning with the Magician words, although the name is
  // plain Skill.
  static constexpr const char* Skill = "FaShiSkill";
  static constexpr const char* PetUnlock = "PetUnlock";
  static constexpr const char* PetNormalStore = "PetPutongStore";
  static constexpr const char* PetSpecialStore = "PetGaojiStore";
  static constexpr const char* PetRareStore = "PetXiyouStore";
  static constexpr const char* RoleStore = "ZhuJiangStore";
  static constexpr const char* ClaimSuccess = "ClaimSuccess";
  static constexpr const char* ClaimRevive = "ClaimRevive";
  static constexpr const char* ClaimFail = "ClaimFail";
  // The number is the whole word: level 12 gives "12".
  static constexpr const char* Level = "{0}";
  // The three Btn words are separate from the store words above: RoleStoreBtn is "JiangStore"
  // while RoleStore is "ZhuJiangStore", so one cannot replace the other.
  static constexpr const char* SoldierStoreBtn = "BingStore";
  static constexpr const char* RoleStoreBtn = "JiangStore";
  static constexpr const char* PetStoreBtn = "PetStore";
  // Fill in the number before use: step 3 gives "BuBing_3". Each upgrade word begins with the
  // matching unit word, here Infantry's "BuBing".
  static constexpr const char* Infantry_Upgrade = "BuBing_{0}";
  static constexpr const char* Archer_Upgrade = "GongBing_{0}";
  static constexpr const char* Magician_Upgrade = "FaShi_{0}";
};
