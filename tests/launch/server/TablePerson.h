#pragma once
// A person at a table, on the player's own device: it plays as someone at the table screen would,
// through the device's table session alone. After each thing that the table asks of it (show the hand,
// bid, name trump, choose a Trix contract, play a card) it waits a human pause and answers with a legal
// choice of its own hand. Now and then it lets its time run out, so that the referee plays for it; and
// when its seat has been put under automatic control, it takes the seat back after a while.
//
//     TablePerson& person = TablePerson::SitDown(player.Runtime(), seed);

#include "engine/core/Random.h"
#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Velkaro::Testing
{

class TablePerson final : public Engine::Component
{
public:
    static constexpr double LookSeconds = 0.1;     // how often it looks at the table
    static constexpr double LongestThought = 2.5;  // the longest pause before an answer
    static constexpr double ForgetfulSeconds = 40; // a pause that outlasts every turn time
    static constexpr int OneTimeoutIn = 12;        // about one answer in this many is let run out

    // Makes the person on a persistent object of the device; its choices follow the seed.
    static TablePerson& SitDown(Engine::Runtime& runtime, std::uint64_t seed);

    int answers = 0;                   // bids, choices and cards sent, and hands shown
    int timeouts = 0;                  // turns it let run out
    std::vector<double> timedOutAfter; // how long each of those turns lasted before the table moved on
    int takenBack = 0;                 // times it took its seat back from automatic control
    bool playing = true;               // false: it is away, and does nothing

private:
    enum class Ask
    {
        Nothing,
        ShowHand,
        Bid,
        Trump,
        Contract,
        Card,
        TakeSeatBack,
    };
    // What the table asks of the person now, and a text that changes with every step of the deal.
    struct Moment
    {
        Ask ask = Ask::Nothing;
        QString key;
        bool operator==(const Moment&) const = default;
    };

    void Start() override;
    static Engine::Routine Play(TablePerson* self);
    void Look(double now);
    Moment WhatIsAsked() const;
    void Answer(Ask ask);
    void Bid();
    void NameTrump();
    void ChooseContract();
    void PlayCard();
    void ShowHand();

    Engine::Random _random{1};
    Moment _moment;
    double _askedAt = -1;
    double _answerAt = -1; // -1: answered, or nothing asked
    bool _letRunOut = false;
    std::uint64_t _shownHand = 0;
};

} // namespace Velkaro::Testing
