-- Drives Ardour 7 headless (ardour7-lua, "None (Dummy)" backend) for the Ardour host test.
--   BRIMLOW_STEP=make    new session with a stereo track: insert the plug-in, write parameters
--                        before any playback, record the backend's test signal, bounce the take
--                        through the plug-in, save.
--   BRIMLOW_STEP=reopen  open the saved session in a fresh process and bounce the take again.
-- BRIMLOW_SESSION_DIR names the session folder, BRIMLOW_FORMAT is VST3 or LV2,
-- BRIMLOW_WRITES holds "index=value" pairs (normalised values). Prints "param <i> <value>" for
-- every parameter the plug-in shows and "bounced <name>" once the bounce is written.

local step = os.getenv ("BRIMLOW_STEP")
local dir = os.getenv ("BRIMLOW_SESSION_DIR")
local format = os.getenv ("BRIMLOW_FORMAT") == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
assert (backend:set_device_name ("Sine Wave") == 0, "no test signal")

local function bounce (track, name)
	local take
	for r in track:playlist ():region_list ():iter () do take = r break end
	assert (take, "nothing recorded")
	local from = take:position ():samples ()
	local b = track:bounce_range (from, from + take:length ():samples (), ARDOUR.InterThreadInfo (),
	                              track:main_outs (), false, name)
	assert (not b:isnil (), "bounce failed")
	print ("bounced " .. name)
end

local function show (insert)
	local plugin = insert:plugin (0)
	for i = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (i) and plugin:parameter_is_input (i) then
			print (string.format ("param %d %.9g", i, ARDOUR.LuaAPI.get_plugin_insert_param (insert, i, true)))
		end
	end
end

local function brimlowOn (track)
	for i = 0, 8 do
		local p = track:nth_plugin (i)
		if p:isnil () then break end
		if p:display_name () == "The Brimlow" then return p:to_insert () end
	end
	error ("the plug-in is not on the track")
end

if step == "make" then
	assert (create_session (dir, "brimlow", 48000), "cannot create the session")
	local track = Session:new_audio_track (2, 2, nil, 1, "Guitar", ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true):front ()
	local proc = ARDOUR.LuaAPI.new_plugin (Session, "The Brimlow", format, "")
	assert (not proc:isnil (), "the plug-in is not found")
	assert (track:add_processor_by_index (proc, 0, nil, true) == 0, "cannot insert the plug-in")
	local insert = proc:to_insert ()

	for index, value in string.gmatch (os.getenv ("BRIMLOW_WRITES") or "", "(%d+)=([%d.]+)") do
		assert (ARDOUR.LuaAPI.set_plugin_insert_param (insert, tonumber (index), tonumber (value)))
	end

	track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
	Session:maybe_enable_record (false)
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.usleep (1200000)
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.usleep (300000)
	Session:disable_record (false, false)
	track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)

	bounce (track, "made")
	show (insert)
	Session:save_state ("", false, false, false, false, false)
	close_session ()
elseif step == "reopen" then
	assert (load_session (dir, "brimlow"), "cannot open the session")
	local track = Session:route_by_name ("Guitar"):to_track ()
	show (brimlowOn (track))
	bounce (track, "reopened")
	close_session ()
else
	error ("BRIMLOW_STEP is make or reopen")
end
