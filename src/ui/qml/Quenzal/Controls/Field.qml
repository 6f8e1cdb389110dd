import QtQuick
import Quenzal.UI

// A text entry sunk into the board: ivory, darker under its upper rim, with a gold edge.
FieldNode {
    id: field
    property int pixelSize: Theme.bodyText
    raycastTarget: true
    sizeDelta: Qt.point(860, Theme.fieldHeight)

    PictureItem {
        color: Theme.ivoryShade
        gradientTo: Theme.ivory
        radius: Theme.fieldRadius
        outlineColor: Theme.goldDark
        outlineWidth: 4
    }
    // The inner shadow under the upper rim.
    Node {
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -4)
        sizeDelta: Qt.point(-2 * Theme.fieldRadius, 8)
        PictureItem { color: "#1c2c1a0e"; radius: 4 }
    }

    // The entry that the field's InputField edits; it takes the text, the mask and the limit from the
    // field, and shows the place-holder in its own colour, faded.
    TextInput {
        passwordCharacter: "\u2022"
        color: Theme.inkOnIvory
        selectionColor: Theme.gold
        selectedTextColor: Theme.ink
        font.family: Theme.arabicFont
        font.pixelSize: field.pixelSize
        horizontalAlignment: TextInput.AlignRight
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 32
        rightPadding: 32
        clip: true
    }
}
