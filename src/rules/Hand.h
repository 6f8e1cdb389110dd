#pragma once
// The cards one seat holds: their ids in the order they were dealt, less those played, and the set of
// them beside the list, so that the rules ask what a hand holds in one step rather than in a pass over
// it. The list changes only through the hand, so the two never differ. A hand read from a peer may
// hold an id out of the deck, or one id twice: the list keeps what came, the set the deck's ids only,
// and taking out one of two copies leaves the id in the set.

#include "rules/Card.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Velkaro::OstrelTable
{

class Hand
{
public:
    using value_type = int;
    using const_iterator = std::vector<int>::const_iterator;
    using iterator = const_iterator;

    Hand() = default;
    // A list of ids is a hand: the deal, a text read back and a test's cards all give one.
    Hand(std::vector<int> ids) : _ids(std::move(ids)), _held(CardSet::Of(_ids)) {}
    Hand(std::initializer_list<int> ids) : Hand(std::vector<int>(ids)) {}

    const std::vector<int>& Ids() const { return _ids; }
    CardSet Held() const { return _held; }

    const_iterator begin() const { return _ids.begin(); }
    const_iterator end() const { return _ids.end(); }
    const int* data() const { return _ids.data(); }
    std::size_t size() const { return _ids.size(); }
    bool empty() const { return _ids.empty(); }
    int operator[](std::size_t at) const { return _ids[at]; }

    void Add(int id)
    {
        _ids.push_back(id);
        _held.Add(id);
    }
    void Clear()
    {
        _ids.clear();
        _held = {};
    }
    void Reserve(std::size_t count) { _ids.reserve(count); }
    // Takes out the first copy of the id, keeping the order of the others; false when the list holds
    // none. One pass finds the place and counts the copies, choosing without a branch: where a played
    // card lies is as random as the deal.
    bool TakeFirst(int id)
    {
        std::size_t at = _ids.size();
        int copies = 0;
        for (std::size_t i = _ids.size(); i-- > 0;)
        {
            const bool same = _ids[i] == id;
            at = same ? i : at;
            copies += int(same);
        }
        if (at == _ids.size())
            return false;
        // A hand holds at most a few cards: shifting them by hand beats a call to move memory.
        for (std::size_t next = at + 1; next < _ids.size(); ++next)
            _ids[next - 1] = _ids[next];
        _ids.pop_back();
        if (copies == 1)
            _held.Remove(id);
        return true;
    }

    friend bool operator==(const Hand& a, const Hand& b) { return a._ids == b._ids; }
    friend bool operator==(const Hand& a, const std::vector<int>& b) { return a._ids == b; }

private:
    std::vector<int> _ids;
    CardSet _held;
};

} // namespace Velkaro::OstrelTable
