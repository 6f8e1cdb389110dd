import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The contract choice for a scene that has no designed one: who chooses, and the six contracts in three
// rows of two (their captions come from the rules), those the game does not offer greyed. Laid out small and shown at twice the size, so that
// its lines read and its buttons take a thumb on a phone.
Node {
    name: "UI_TrixContractPanel_Runtime"
    anchoredPosition: Qt.point(0, 45)
    sizeDelta: Qt.point(520, 390)
    nodeScale: 2
    raycastTarget: true
    PictureItem { color: Qt.rgba(0.03, 0.05, 0.09, 0.93); radius: 12 }

    component Line: Label {
        color: Qt.rgba(1, 0.92, 0.72, 1)
        family: Theme.latinFont
        horizontalAlignment: Text.AlignHCenter
    }
    component ContractButton: ButtonNode {
        id: contractButton
        property int index: 0
        property string contract: ""
        name: "TrixContract_" + contract
        raycastTarget: true
        anchoredPosition: Qt.point(index % 2 == 0 ? -120 : 120, 45 - 72 * Math.floor(index / 2))
        sizeDelta: Qt.point(210, 54)
        PictureItem { color: Qt.rgba(0.72, 0.48, 0.15, 0.96); radius: 8 }
        Line {
            name: "Label"
            text: ""
            pixelSize: 24
            bold: true
            wrapMode: Text.NoWrap
            sizeDelta: Qt.point(190, 46)
        }
    }

    Line { name: "Title"; pixelSize: 31; bold: true; wrapMode: Text.NoWrap; anchoredPosition: Qt.point(0, 145); sizeDelta: Qt.point(460, 42) }
    // As wide as the panel allows, so that the chooser's line stays on one line under the title.
    Line { name: "Status"; pixelSize: 20; wrapMode: Text.NoWrap; anchoredPosition: Qt.point(0, 105); sizeDelta: Qt.point(504, 34) }

    ContractButton { index: 0; contract: "Lootosh" }
    ContractButton { index: 1; contract: "Dinari" }
    ContractButton { index: 2; contract: "Banat" }
    ContractButton { index: 3; contract: "SheikhKoba" }
    ContractButton { index: 4; contract: "Trix" }
    ContractButton { index: 5; contract: "Complex" }
}
