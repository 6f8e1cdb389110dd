#pragma once
// The kinds of node that designed screens are made of. Each gives its scene object one more
// component when the screen loads: a button, a group that fades and locks what it holds, a canvas
// that orders whole screens, a text entry or a scrolled view.

#include "ui/Node.h"

namespace Velkaro::UI
{

class ButtonNode : public Node
{
    Q_OBJECT
    Q_PROPERTY(bool interactable MEMBER interactable NOTIFY kindChanged)

public:
    using Node::Node;
    bool interactable = true;

Q_SIGNALS:
    void kindChanged();
};

class GroupNode : public Node
{
    Q_OBJECT
    Q_PROPERTY(double alpha MEMBER alpha NOTIFY kindChanged)
    Q_PROPERTY(bool interactable MEMBER interactable NOTIFY kindChanged)
    Q_PROPERTY(bool blocksRaycasts MEMBER blocksRaycasts NOTIFY kindChanged)

public:
    using Node::Node;
    double alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

Q_SIGNALS:
    void kindChanged();
};

class CanvasNode : public Node
{
    Q_OBJECT
    Q_PROPERTY(int sortingOrder MEMBER sortingOrder NOTIFY kindChanged)

public:
    explicit CanvasNode(QQuickItem* parent = nullptr) : Node(parent) { Stretch(); }
    int sortingOrder = 0;

Q_SIGNALS:
    void kindChanged();
};

// A text entry: the player types into it (Arabic and Latin), pastes into it, and a masked one shows
// dots. Its InputField component does the editing.
class FieldNode : public Node
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text NOTIFY kindChanged)
    Q_PROPERTY(QString placeholder MEMBER placeholder NOTIFY kindChanged)
    Q_PROPERTY(bool masked MEMBER masked NOTIFY kindChanged)
    Q_PROPERTY(int maxLength MEMBER maxLength NOTIFY kindChanged)
    Q_PROPERTY(bool interactable MEMBER interactable NOTIFY kindChanged)

public:
    using Node::Node;
    QString text;
    QString placeholder;
    bool masked = false;
    int maxLength = 0; // 0: no limit
    bool interactable = true;

Q_SIGNALS:
    void kindChanged();
};

// A rectangle whose content the player drags, vertically or sideways, within its bounds; what lies
// outside it is clipped. The content is the given node, or the first node inside it.
class ScrollNode : public Node
{
    Q_OBJECT
    Q_PROPERTY(bool vertical MEMBER vertical NOTIFY kindChanged)
    Q_PROPERTY(bool horizontal MEMBER horizontal NOTIFY kindChanged)
    Q_PROPERTY(Velkaro::UI::Node* content MEMBER content NOTIFY kindChanged)

public:
    using Node::Node;
    bool vertical = true;
    bool horizontal = false;
    Node* content = nullptr;

Q_SIGNALS:
    void kindChanged();
};

} // namespace Velkaro::UI
