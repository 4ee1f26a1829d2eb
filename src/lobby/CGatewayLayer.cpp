#include "lobby/CGatewayLayer.h"

CGatewayLayer::CGatewayLayer() = default;

void CGatewayLayer::Process() { ++processCount_; }
