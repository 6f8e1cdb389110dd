import QtQuick
import Quenzal.UI

// The button of every screen: a face of polished brass with dark lettering, or, for the quieter of
// two actions, of walnut with gold lettering. Its Button component tints the face: darker while it is
// held, grey and faint while it cannot be used. A busy button turns a spinner in place of its caption.
ButtonNode {
    id: button
    property string text: ""
    property bool busy: false
    property bool quiet: false
    property int pixelSize: Theme.buttonText
    property string family: Theme.arabicFont
    // Greyed by the Button component's tint while the button cannot be used.
    readonly property bool greyed: face.color.a < 0.9
    raycastTarget: true
    sizeDelta: Qt.point(600, Theme.buttonHeight)

    PictureItem {
        id: face
        source: button.quiet ? Theme.walnutFace : Theme.goldFace
        radius: Theme.buttonRadius
        outlineColor: button.quiet ? Theme.gold : Theme.goldEdge
        outlineWidth: 5
        shadow: 14
    }

    Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.quiet ? Theme.goldLight : Theme.ink
        opacity: button.busy ? 0 : button.greyed ? 0.55 : 1
        font.family: button.family
        font.pixelSize: button.pixelSize
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 11 // the shadow's share below the face
    }

    Spinner {
        active: button.busy
        sizeDelta: Qt.point(88, 88)
        anchoredPosition: Qt.point(0, 6)
        color: button.quiet ? Theme.goldLight : Theme.walnut
    }
}
