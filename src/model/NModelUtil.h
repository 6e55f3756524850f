#pragma once

#include <algorithm>
#include <vector>

class NUiGameLobbyMgr;

// Small list and lobby helpers shared by the account model's sources; internal to src/model.
namespace NModelUtil {

// The entry at pos, or null when pos is out of range (the lists are read by screen row).
template <typename T>
T* AtPos(std::vector<T>& list, int pos) {
    if (pos < 0 || pos >= static_cast<int>(list.size())) return nullptr;
    return &list[pos];
}

template <typename T, typename Pred>
T* FindIf(std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

template <typename T, typename Pred>
bool EraseFirst(std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// The lobby's screen manager, for the screen refreshes the model asks for.
NUiGameLobbyMgr* LobbyMgr();

}  // namespace NModelUtil
