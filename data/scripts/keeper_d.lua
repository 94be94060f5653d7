-- Wendel keeps the fourth house, the shop: a trader without anything left to sell. He has heard
-- whether the guide in the square has met you (her visit count is a global of the shared Lua
-- state).

local greeting
if city_guide_visits == nil then
    greeting = "A new face! Wendel, trader, and this is my shop. Have you met Ilsa in the square yet? She shows newcomers around."
else
    greeting = "Ah, one of Ilsa's newcomers. She talks to everyone, that one. Wendel, trader, and this is my shop."
end

local talk = Conversation()
local start = talk:Create_Root(greeting)
-- Reaching the bail ends the talk at once, so nothing it says is ever shown: the farewell
-- is a node of its own, answered by leaving.
local bye = talk:Create_Bail("")
local back = talk:Create_Loopback("Anything else I can not sell you?")

local goods = talk:Expand(start, "What do you sell?",
    "Nothing, at the moment. The last caravan never arrived. I am waiting, like everybody else.")
local caravan = talk:Expand(goods, "What happened to the caravan?",
    "Nobody knows. It left the coast, and then nothing. Perhaps you will find it, if you go far enough.")
talk:Add_LB(caravan, "Let me ask something else.", back)
talk:Add_LB(goods, "Let me ask something else.", back)

local farewell = talk:Expand(start, "Good luck with your trade.", "Come back when I have stock again.")
talk:Add_LB(farewell, "Leave.", bye)

talk:Do_Conversation()
