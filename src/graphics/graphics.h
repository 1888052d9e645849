#pragma once
// The two pictures drawn in graphics modes: the formula solver's results graph
// and the complex calculator's Argand diagram. They take plain data from their
// callers and know nothing of the tools above them.
