#pragma once
// How the tournament, wallet and chest panels put text on a label: in the packed Arabic type face,
// through the right-to-left layout. The face is looked up once it is first needed and then kept.

#include <QString>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::UI
{

class Text;

class TournamentText
{
public:
    // Nothing without a label; without the face the label keeps its own and still gets the text.
    static void Set(Engine::Runtime& runtime, Text* label, const QString& value);
    // The family of the packed Arabic face; empty when none is packed.
    static QString ArabicFamily(Engine::Runtime& runtime);
};

} // namespace Velkaro::UI
