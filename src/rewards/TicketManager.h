#pragma once
// TicketManager: the ticket event. Keys won on levels from 100 unlock its 31
// steps in order when the ticket panel opens, each step costing the keys of
// `ticketRequiredKeys`; an unlocked step's silver reward can be claimed once,
// and its gold reward once with the gold pass, a store product.
//
// Its fields of the "ticket" group go out one write at a time, each computed
// from what the store has confirmed: a key won while the panel opens counts
// once, and the unlock pass writes the step and the keys left together and
// takes effect only when that write is confirmed. A claim writes its new
// flags and itself as pending ("ticket/claim") in one write, then grants its
// rewards once each; a start that finds it pending grants what had not
// landed. "ticket/ga" = 1 is written only for a confirmed store purchase.
//
// The panel's widgets are the scene's (they hear the events below); this
// manager owns the event's state and rules.

#include "backend/GrantList.h"
#include "events/TicketManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/event/Event.h"
#include "rewards/GroupWriteQueue.h"
#include "rewards/PendingClaim.h"
#include "rewards/RewardText.h"
#include "shared/Enums.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class RectTransform;
}

class TicketManager : public Ostrel::Platform::Component, public TicketManagerEvents {
public:
    static constexpr int kSteps = 31;
    static constexpr const char* kGroup = "ticket";
    static constexpr const char* kGoldPassProduct = "goldpass";
    // Seconds between two keys counted into a step by the panel.
    static constexpr float kCountSeconds = 0.2f;

    // Why a press on a step's button claims nothing.
    enum class TicketInfo { Claimed, Locked, GoldPass };
    // One counting moment of the panel's progress display.
    struct ProgressShown {
        int step;
        int counted;
        int required;
    };

    // ---- Events for the ticket panel (raised here, heard by the scenes) ------------
    static inline Ostrel::Platform::Event<void(int step, bool isSilver, TicketInfo info)> OnTicketInfo;
    // A claim is stored: its mark plays and each reward floats up in turn.
    static inline Ostrel::Platform::Event<void(int step, bool isSilver,
                                               std::vector<Ostrel::Rewards::RewardText::Reward> rewards)>
        OnTicketClaimed;
    // The panel's counting of keys into a step.
    static inline Ostrel::Platform::Event<void(ProgressShown shown)> OnTicketProgress;
    // The stored state changed (flags, steps, pass): the panel redraws.
    static inline Ostrel::Platform::Event<void()> OnTicketStateChanged;
    // The frame round the step being counted: shown at once (hiding the
    // others), or opened or closed over a second.
    enum class FrameMove { Display, Open, Close };
    static inline Ostrel::Platform::Event<void(int row, FrameMove move)> OnTicketFrame;
    // A step's keys are all counted in: the header punches.
    static inline Ostrel::Platform::Event<void(int step)> OnTicketStepCounted;
    // The connector of a step the opening unlocked fills, its star turns green.
    static inline Ostrel::Platform::Event<void(int step)> OnTicketConnectorFilled;

    // ---- Set in the scene -----------------------------------------------------------
    std::vector<int> ticketRequiredKeys = DefaultRequiredKeys();
    // The panel's rows, one per step: the list scrolls to the one in focus.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::RectTransform>> contains;
    // Seconds a connector takes to fill.
    static constexpr float kConnectorSeconds = 0.5f;

    // ---- State (confirmed by the store) ---------------------------------------------
    int keyCount = 0;
    int ticketStep = 0;
    std::string silverTicketStep = NoClaims();
    std::string goldTicketStep = NoClaims();
    bool isActivated = false;
    std::string eventDate;
    std::vector<std::string> silver, gold;
    // The steps whose connectors the panel shows full: while an opening
    // counts its keys, those unlocked before it and filled so far.
    int connectorsShown = 0;

    // ---- Rules -----------------------------------------------------------------------
    // Our keys per step: the early steps come quickly, the last ones ask for
    // a few levels each.
    static std::vector<int> DefaultRequiredKeys();
    // The 31 "0" flags joined by "-".
    static std::string NoClaims();
    // The flags with entry `index` set to "1"; out of range: unchanged (logged).
    static std::string SetIndexToOne(const std::string& flags, int index);
    // Entry `index` of the flags; empty outside them.
    static std::string FlagAt(const std::string& flags, int index);
    // A requirement as counted: below 1 is taken as 1 (logged).
    int Required(int step) const;
    struct Unlock {
        int keys;
        int step;
    };
    // The unlock pass: from `step`, each step whose requirement the keys
    // left cover opens.
    Unlock CalculateRequiredKeys(int keys, int step) const;
    // Whether the badge on the menu button shows.
    bool CanUnlockNext() const;

    // ---- Operations -------------------------------------------------------------------
    void HandleUserDataLoaded(const Ostrel::Platform::FieldMap& userData);
    void HandleGameDataLoaded(const Ostrel::Platform::FieldMap& gameData);
    void AddTicketKey();
    void UpdateTicketEvent();
    void DistributeSilverTicket(int ticket) { Distribute(ticket, true); }
    void DistributeGoldTicket(int ticket) { Distribute(ticket, false); }
    // The gold-pass button: a store purchase; the pass comes with its delivery.
    void BuyGoldTicket();
    void ActivateGoldPass(std::string transactionId, std::function<void(bool)> done);
    // Development builds and administrators only.
    void TestAddTicketKey();
    void ResetEvent();
    void CalculateTimeToEventFinish();
    void GrantItemOnce(Ostrel::Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);
    bool Claiming() const { return claiming_ || claims_.Busy(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Distribute(int ticket, bool isSilver);
    void Claim(int ticket, bool isSilver, std::function<void()> finished);
    void AddKeys(int amount);
    void CheckNotification();
    void AdoptGoldPass(bool active);
    Ostrel::Platform::Routine UpdateTicketDisplay(int currentKey, int localKey, int currentStep, int localStep);
    Ostrel::Platform::Routine TicketMidSliderAnim(int currentStep, int localStep);
    void Focus(int row, float delay) const;
    // The row of the step the keys are counted into.
    int FrameRow(int step) const;

    Ostrel::Rewards::GroupWriteQueue writes_{*this, kGroup};
    Ostrel::Rewards::PendingClaim claims_{*this, kGroup, "claim"};
    Ostrel::Backend::GrantList keyGrants_;
    Ostrel::Platform::RoutineHandle progress_;
    bool loaded_ = false;
    bool claiming_ = false;
    bool unlocking_ = false;
};
