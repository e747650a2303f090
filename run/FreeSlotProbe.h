#pragma once
// The probe the road pieces and the traffic slots share: from a drawn start, the first
// free entry, wrapping round once. The pools are sized so that one is always free; a
// full pool gives back the drawn entry rather than searching forever.

namespace freeslot {

// taken(i) tells whether entry i is in use; start must lie in [0, count).
template <class Taken>
int Probe(int start, int count, Taken&& taken) {
    int index = start;
    for (int probes = 0; probes < count && taken(index); ++probes) {
        ++index;
        if (index >= count) index = 0;
    }
    return index;
}

}  // namespace freeslot
